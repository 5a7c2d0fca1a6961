// The fast paths of erlang: what each stands in for and the texts it is held to.

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "ErlangLexer.h"
#include "ErlangParser.h"
#include "hotspots_lumora/languages/erlang/erlang_clause_measures.hpp"
#include "hotspots_lumora/languages/erlang/erlang_function_listener.hpp"
#include "hotspots_lumora/languages/erlang/erlang_form_reuse.hpp"
#include "hotspots_lumora/languages/erlang/erlang_lexer.hpp"
#include "hotspots_lumora/languages/erlang/erlang_predictions.hpp"
#include "hotspots_lumora/languages/erlang/erlang_words.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/code_extraction.hpp"
#include "support/fast_path_entries.hpp"
#include "support/kept_cohesion_entry.hpp"
#include "support/tabled_words_entry.hpp"
#include "support/word_table_entry.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace gen = hotspots_lumora::languages::generated;

// The keywords of the generated lexer (its literal tokens that are lower-case words).
std::vector<std::string> erlang_keywords() {
  const antlr4::dfa::Vocabulary& vocabulary = gen::ErlangParser(nullptr).getVocabulary();
  std::vector<std::string> words;
  for (std::size_t type = 1; type <= vocabulary.getMaxTokenType(); ++type) {
    const std::string name = vocabulary.getLiteralName(type);
    if (name.size() > 2 && std::all_of(name.begin() + 1, name.end() - 1, [](char c) { return c >= 'a' && c <= 'z'; }))
      words.push_back(name.substr(1, name.size() - 2));
  }
  return words;
}

// One small form for each keyword, holding it where it counts (if it ever does), and no other
// decision word or guard operator than those the keyword needs around it.
const std::map<std::string, std::string>& keyword_forms() {
  static const std::map<std::string, std::string> forms = {
      {"after", "f() -> receive a -> b after 0 -> c end."}, {"and", "f() -> a and b."},
      {"andalso", "f(X) when X andalso Y -> ok."}, {"band", "f() -> a band b."}, {"begin", "f() -> begin a end."},
      {"bnot", "f() -> bnot a."}, {"bor", "f() -> a bor b."}, {"bsl", "f() -> a bsl b."}, {"bsr", "f() -> a bsr b."},
      {"bxor", "f() -> a bxor b."}, {"case", "f() -> case a of b -> c end."}, {"catch", "f() -> catch a."},
      {"div", "f() -> a div b."}, {"else", "f() -> maybe a else b -> c end."}, {"end", "f() -> begin a end."},
      {"fun", "f() -> fun(X) -> X end."}, {"if", "f() -> if a -> b end."}, {"maybe", "f() -> maybe a else b -> c end."},
      {"not", "f() -> not a."}, {"of", "f() -> case a of b -> c end."}, {"or", "f() -> a or b."},
      {"orelse", "f(X) when X orelse Y -> ok."}, {"receive", "f() -> receive a -> b end."},
      {"rem", "f() -> a rem b."}, {"try", "f() -> try a catch b -> c end."}, {"when", "f(X) when X -> ok."},
      {"xor", "f() -> a xor b."},
  };
  return forms;
}

// For each keyword's form, its decisions and its guards' short-circuit operators: as the table
// tells them (how many of its tokens are the table's words), or as the grammar counts them.
fp::Outcome keyword_form_counts(bool by_grammar) {
  fp::Outcome out;
  for (const std::string& word : erlang_keywords()) {
    const auto form = keyword_forms().find(word);
    if (form == keyword_forms().end()) {
      if (by_grammar) out += word + ": no form\n";
      continue;
    }
    int decisions = 0, operators = 0;
    if (by_grammar) {
      const hl::ErlangClauseReadings readings = hl::parse_erlang_clause("a.erl", form->second);
      decisions = readings.decisions;
      for (const auto& conditional : readings.nesting.complex_conditionals) operators += conditional.branches;
    } else {
      hl::LenientInputStream input(form->second);
      gen::ErlangLexer lexer(&input);
      for (auto token = lexer.nextToken(); token->getType() != antlr4::Token::EOF; token = lexer.nextToken()) {
        decisions += hl::holds_type(hl::erlang::kDecisionWords, token->getType()) ? 1 : 0;
        operators += hl::holds_type(hl::erlang::kGuardOperators, token->getType()) ? 1 : 0;
      }
    }
    out += word + ": " + std::to_string(decisions) + " decisions, " + std::to_string(operators) + " guard operators\n";
  }
  return out;
}

template <class Parser>
vx_test::TwoStageTree forms_tree(const std::string& text) {
  return vx_test::two_stage_tree<gen::ErlangLexer, Parser>(
      text, [](auto& p) -> antlr4::ParserRuleContext* { return p.forms(); }, {});
}

// One clause's readings: its decisions, its nesting and its argument patterns.
fp::Outcome readings_outcome(const hl::ErlangClauseReadings& r) {
  std::string out = std::to_string(r.decisions) + " decisions; " + fp::nesting_outcome(r.nesting) + "; arguments";
  for (const auto& a : r.arguments) out += " <" + a.typeName() + " " + a.getArgumentName() + ">";
  return out + "\n";
}

// The clauses of `text` as the function scan cuts them, each one's readings as `read` gives
// them; nothing where `read` gives none for every clause.
template <class Read>
std::optional<fp::Outcome> clause_readings(const std::string& text, Read read) {
  const auto fns = hl::find_parser_row(".erl")->parse_function->parse("a.erl", text, nullptr);
  fp::Outcome out;
  bool any = false;
  for (const auto& fn : hr::parsed_fn_to_newline_preserving(text, fns)) {
    const std::optional<hl::ErlangClauseReadings> r = read(fn.body);
    any = any || r.has_value();
    out += r ? readings_outcome(*r) : readings_outcome(hl::parse_erlang_clause("a.erl", fn.body));
  }
  if (!any) return std::nullopt;
  return out;
}

// Modules of functions whose clauses stand on their own lines or share them, with heads,
// guards over lines and bodies of every block: valid code, so that the scan keeps readings.
std::vector<std::string> clause_modules() {
  const std::vector<std::string> heads = {"f(X) ->", "f(X, {Y, _}) when X > 0 andalso\n    Y < 2 ->", "f(<<A:8, _/binary>>) ->",
                                          "f([H | T]) when is_atom(H); T =:= [] ->", "f(#{k := V}) ->"};
  const std::vector<std::string> bodies = {
      "    ok", "    case X of 1 -> a; _ -> b end", "    if X > 1 -> a; true -> b end",
      "    receive {m, Z} when Z -> Z after 10 -> ok end", "    try x() of 1 -> a catch _:_ -> b end",
      "    F = fun(A) when A -> A end,\n    F(1)", "    [Y || Y <- X, Y > 0]", "    begin a, b end % c"};
  std::mt19937 random(20261231);
  const auto pick = [&random](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  std::vector<std::string> texts;
  for (int n = 0; n < 800; ++n) {
    std::string text = "-module(a).\n";
    const std::size_t functions = 1 + pick(3);
    for (std::size_t f = 0; f < functions; ++f) {
      const std::size_t clauses = 1 + pick(3);
      const bool one_line = pick(5) == 0;
      for (std::size_t c = 0; c < clauses; ++c) {
        std::string head = heads[pick(heads.size())];
        head[0] = static_cast<char>('f' + f);
        text += head + (one_line ? " " : "\n") + bodies[pick(bodies.size())].substr(one_line ? 4 : 0);
        text += c + 1 < clauses ? (one_line ? "; " : ";\n") : ".\n";
      }
    }
    if (pick(6) == 0) {
      std::string crlf;
      for (char ch : text) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
      text = crlf;
    }
    texts.push_back(std::move(text));
  }
  return texts;
}

// Valid clauses whose tuples, lists, arguments and binaries hold heads of every kind: a token
// alone, the start of a call, a remote call, a record or a map, strings joined by strings,
// macros and variables, each with and without an operator after it.
std::vector<std::string> operand_clauses() {
  const std::vector<std::string> operands = {
      "X", "a", "1", "1.5", "$c", "\"s\"", "\"s\" \"t\"", "\"s\" ?M", "\"s\" ? M", "\"s\" X", "F(1)", "M:f(X)",
      "a(1)", "a:b()", "X#r.a", "X#{k => 1}", "a#r{}", "-X", "not a", "?M", "{X, a}", "[X | T]", "<<X>>", "(X)"};
  const std::vector<std::string> after = {"", "", "", " + 1", " ++ L", " = Y", " < 2", " andalso b", " ! m", " * 2"};
  const std::vector<std::string> segments = {"X", "X:8", "X/binary", "\"s\"", "\"s\" \"t\"", "\"s\" ?M", "1:4/little",
                                             "$a", "1.5/float", "?M", "?HEX(X)", "F(X)", "-1:8", "X#{}", "(X + 1):16", "a"};
  std::mt19937 random(20270105);
  const auto pick = [&random](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  std::vector<std::string> texts;
  for (int n = 0; n < 600; ++n) {
    std::string body;
    const std::size_t items = 1 + pick(5);
    const bool binary = pick(3) == 0;
    for (std::size_t i = 0; i < items; ++i) {
      if (i > 0) body += ", ";
      body += binary ? segments[pick(segments.size())] : operands[pick(operands.size())] + after[pick(after.size())];
    }
    const std::size_t shape = pick(4);
    const std::string term = binary ? "<<" + body + ">>"
                             : shape == 0 ? "{" + body + "}"
                             : shape == 1 ? "[" + body + "]"
                             : shape == 2 ? "g(" + body + ")"
                                          : body;
    texts.push_back("f(X, Y) ->\n    " + term + ".\n");
  }
  return texts;
}

// The same clauses as text being typed: inside blocks and brackets left open, some of them
// before a whole function that follows. The parse goes to its full-context stage, which reads
// each operand's head with the nesting of every opener around it.
std::vector<std::string> unclosed_operand_clauses() {
  const std::vector<std::string> openers = {"case X of a -> ", "begin ", "[", "{", "f(", "<<", "fun() -> ",
                                            "if X -> ", "try ", "receive a -> ", "X = "};
  std::mt19937 random(20270106);
  const auto pick = [&random](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  std::vector<std::string> texts;
  for (const std::string& clause : operand_clauses()) {
    const std::size_t body = clause.find("->\n    ") + 7;
    std::string open;
    for (std::size_t n = 1 + pick(6); n > 0; --n) open += openers[pick(openers.size())];
    std::string text = clause.substr(0, body) + open + clause.substr(body);
    if (pick(2) == 0) text += "g(Y) ->\n    {Y, h(Y)}.\n";
    texts.push_back(std::move(text));
  }
  return texts;
}

// What a scan of `text` that found `functions` left for the measures: the functions, the
// cohesion reading kept for the text and the readings kept for each clause's lines.
fp::Outcome scan_outcome(const std::string& text, const hl::ParsedFunctions& functions) {
  fp::Outcome out = fp::functions_outcome(functions);
  const auto cohesion = hl::KeptCohesion<hl::cohesion::ErlangCohesionPropertiesListener>::take(text);
  out += cohesion ? "cohesion\n" + fp::functions_outcome(cohesion->functions) : "no cohesion reading\n";
  for (const auto& fn : hr::parsed_fn_to_newline_preserving(text, functions)) {
    const std::optional<hl::ErlangClauseReadings> r = hl::take_kept_clause_readings(fn.body);
    out += r ? readings_outcome(*r) : "nothing kept\n";
  }
  return out;
}

// The text with its pieces in another order, the first last, and without the middle one where
// it has three or more: a scan of it keeps readings of most of the text's forms, but at other
// lines, and of one form none.
std::string other_order(const std::string& text) {
  const std::vector<hl::ErlangPiece> pieces = hl::erlang_pieces(text);
  std::string out;
  for (std::size_t i = 1; i <= pieces.size(); ++i) {
    const std::size_t k = i % pieces.size();
    if (pieces.size() >= 3 && k == pieces.size() / 2) continue;
    out += text.substr(pieces[k].begin, pieces[k].end - pieces[k].begin);
  }
  return out;
}

const fp::Registration erlang_fast_paths({
    fp::lexer_twin<hl::ErlangScanLexer, hl::generated::ErlangLexer>(
        {.id = "erlang-lexer",
         .language = "erlang",
         .reference = "generated ErlangLexer",
         .serves = {"erlang-functions"},
         .pinned = {
            // letters beyond ASCII in names: Latin-1's cases begin atoms and variables as ASCII's
            // do, every letter goes on a name, and a keyword's letters after one make no keyword
            "größe(Ärger, Öl) -> öffnen(ß, ÿ, Þ, À_1, _é, a@é, 'é').\nçif(X) when ñor -> ?MÖGLICH(X) ?äx ??Öy ?é.\n",
            "éend endé ëcase caseë øof ÿ Ø ß Þ À λx Λx 計算 a計算 X計算 aλ Xλ ª µ º x", "#ärger{été = 1}",
            // characters beyond ASCII that begin nothing or are no letters
            "a×b a÷b ×a ÷a ×A a→b A\u00A0b \uFEFFf() -> ok. a\u00D7 \U000E0001x 𝐀x \U0010FFFF 16#é",
            // the rules that need care: longest matches, numbers, characters, strings, comments and
            // what no rule matches
            "",
            "-module(m).\n-export([f/1]).\nf(X) when X > 0 -> X + 1;\nf(_) -> 0.\n",
            // keywords against longer words, atoms with '@', variables
            "when whenx fun funs catch catcher end ending if iff maybe maybes of off orelse andalso and or xor",
            "bnot not div rem band bor bxor bsl bsr begin case receive after try else a@b @x node@host F@_1 _ _X Xy",
            // numbers: groups, radixes, floats, exponents and the prefixes they fall back from
            "1 1_000 1_ 1__2 16#FF 16#ff_ff 16# 2#1_ 1.5 1.5e10 1.5E-3 1.5e+ 1.5e 1. 1.x 1..5 1_0.2_5 0.5e1_0",
            // characters: every escape and what a short one falls back to
            "$a $\\n $\\\\ $\\123 $\\12 $\\1x $\\x41 $\\x4 $\\x{41} $\\x{4 $\\x{} $\\^A $\\^ $$ $' $\" $%",
            "$\n", "$\\\n", "$", "$\\", "$\\^", "$\\x", "$\r\n", "x $\\^\n y",
            // quoted atoms and strings: escapes, line breaks, no close
            "'a b' 'a\\'b' '\\\\' 'a\nb' '' x", "'abc\n d", "'\\", "\"a\\\"b\" \"\\\\\" \"a\nb\" \"\" x", "\"abc", "\"\\",
            // triple-quoted and sigil strings
            "\"\"\"\nabc\n\"\"\" x", "\"\"\"a\"\"\"\"", "\"\"\"abc", "\"\"\"\"\"\"", "~s\"a\" ~b\"\"\" x \"\"\" ~\"q\" ~B\"\"\"",
            "~x \"a\"", "~", "~s", "~S 1", "~\"abc",
            // comments: the last line without a line break, '\r' line ends
            "% note\nf() -> ok.\n%% two\r\n%\n", "f() -> ok. % no line break", "% a\rb\n", "% a\r", "%\r\r\n x",
            // punctuation: the longest literal, macros, the attribute names, what no literal takes
            "?M ?m ??X ?_test ?= ?\?= ?\? ? ?1 ?M:f()", "-type -types -callback -callbacks -ty -> -- - --> ->>",
            "<< >> <- <:- <= <:= <: <:x =:= =/= =/ =: == =< => = := :: : :- .. ... . || | && & &x ++ + // /= !",
            "# #! x\n#{a => 1} #r{} #!/usr/bin/env escript\nmain(_) -> ok.\n",
            // blanks and characters no rule takes
            "a\tb\r\nc\rd \f e \\ ^ ` f", "x \xC3\xA9 y", "x \xFF\xFE if (a) \xED\xA0\x80 %",
         },
         .fixture_extensions = {".erl", ".hrl"},
         .corpus_variable = "VX_ERLANG_CORPUS",
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            "(", ")", "[", "]", "{", "}", "<<", ">>", "<", ">", "=", ":", "-", "?", ".", ",", ";", "|", "&", "#", "!",
                            "\"", "'", "\"\"\"", "~", "~s", "$", "$\\", "\\", "^", "x", "{", "%", "\n", "\r", "\r\n", "\t", " ", "a",
                            "X", "_", "@", "1", "16#", "F", "e", "E", "_1", ".5", "when", "end", "fun", "s" "pec", "callback", "\xC3\xA9",
                            "\x01", "Ö", "ß", "λ", "中", "×", "÷", "→", "\u00A0", "\uFEFF",
                        },
                        .count = 20000,
                        .seed = 7809,
                        .note = "the pieces the lexer rules turn on, run into each other"}},
         .files = {"erlang/erlang_lexer.cpp", "erlang/erlang_lexer.hpp"}}),
    // Choices at forms and an operand's head answered from the token types where the answer is
    // plain from them, and those the next token settles from the grammar's tables; try and
    // receive clauses, attributes and their values, which the engine reads, beside them.
    fp::prediction(
        {.id = "erlang-prediction",
         .language = "erlang",
         .reference = "Erlang grammar `forms` trees",
         .serves = {"erlang-functions", "erlang-cohesion", "erlang-method-arguments"},
         .pinned = {
            "-module(m).\n-behaviour(gen_server).\n-export([start_link/5, init/1]).\n-export_type([t/0]).\n",
            // records: plain fields, defaults, typed fields, a typed field among plain ones
            "-record(state, {on_shutdown, label, ip, port}).\n-record(s, {a = 1, b = [x|y], c = #{k => v}}).\n",
            "-record(t, {a :: integer(), b = 0 :: non_neg_integer() | undefined}).\n-record(u, {a, b :: atom()}).\n",
            "-record(v, {A :: integer()}).\n-record(w, {}).\n-record(x, {a = fun() -> ok end}).\n",
            // typed records answered field by field: typed fields last, first, between plain ones,
            // fun, map and binary types, defaults of calls and funs, names that are no atoms
            "-record(y, {a :: x, b, c = 1}).\n-record(p, {a, b = {1, 2}, c :: x}).\n-record(o, {A :: x, b :: y}).\n",
            "-record(z, {a = f(1, 2) :: t(), b :: fun((a, b) -> c) | undefined, c :: #{k => v}, d :: <<_:8>>, e}).\n",
            "-record(q, {a = fun(X) -> X end :: fun(), b :: [1..3], c = case x of _ -> 1 end :: integer()}).\n",
            "-record(n, {a :: fun(() -> ok), b :: fun(), c :: m:t(), d = #r{} :: #r{a :: b}}).\n-record(m, {a, b}).\n",
            "-type t(A) :: A.\n-type t2() :: {a, b} | c.\n-foo {a, b} :: c.\n-foo(a, {b :: c, d :: e}).\n-foo(a, {#{} :: c}).\n",
            "-record(r, {a :: x, b :: y, }).\n-record(r, {a :: , b}).\n-record(r, {a :: x b :: y}).\n-record(r {a :: x}).\n",
            // types and callbacks, with and without parentheses
            "-type t() :: {atom(), [any()]}.\n-type(u() :: 0..10).\n-opaque q() :: #{a := b}.\n",
            "-callback f(integer()) -> ok.\n-callback init(term()) -> {ok, term()}.\n-callback(g() -> ok).\n",
            // macros: a constant, a guard sequence, a type, blocks, binaries, nested calls
            "-define(X, 1).\n-define(IS_KEY(K), is_atom(K); is_binary(K)).\n-define(T, 0..?MAX | infinity).\n",
            "-define(F(A), begin A, ok end).\n-define(B, <<1:8>>).\n-define(C(X), {x, [X], f(g(X))}).\n",
            "-define(L, [integer(), ...]).\n-define(M, #{a := 1}).\n-define(N, {a, b}).\n-define(P, (1)).\n",
            "-define(Q(A, B), A + B).\n-define(R(A), A#r.f).\n-define(S, fun m:f/1).\n-define(E, ).\n",
            // binaries that can be no type beside those that may: texts, numbers, nested
            // binaries, comprehensions, an empty one and ones that open with a variable
            "-define(B1, <<\"text\">>).\n-define(B2, <<\"a\", \"b\">>).\n-define(B3(X), <<X/binary, \"x\">>).\n",
            "-define(B4, <<\"a\", 1:8, (f(x)):16/little>>).\n-define(B5, << <<C>> || <<C>> <= <<\"ab\">> >>).\n",
            "-define(B6, <<>>).\n-define(B7, <<_:8>>).\n-define(B8, <<_:_*8>>).\n-define(B9, <<1, _:8>>).\n",
            "-define(B10, <<\"a\">> | x).\n-define(B11, {<<\"a\">>, 1..2}).\n-define(B12, <<\"a\">>, b).\n",
            "-record(b, {a = <<\"x\">> :: binary(), b = <<1:8>>, c :: <<_:8>>, d = <<>> :: binary()}).\n",
            "-foo(a, {b = <<\"x\">> :: c}).\n-foo(<<\"x\">>).\n-foo(<<\"a\">> :: binary()).\n",
            // type-only tokens beside a binary that can be no type after the comma, and before it
            "-define(Q, [{<<\"a\">>, <<\"b\">>}, {<<\"c\">>, <<>>}]).\n-define(R, [X || X <- [<<\"a\">>, <<>>]]).\n",
            "-define(S, {<<\"a\">>, #{k := <<\"v\">>}}).\n-define(T, [H | <<\"t\">>]).\n-define(U, 1..2, <<\"a\">>).\n",
            "-define(V(<<\"a\">>), <<>>).\n-define(W, <<>>, <<_:8>>).\n-define(Y, <<\"a\">> | 1..2).\n-define(Z, <<>> | <<\"a\">>).\n",
            "-define(F(X), X when X =:= <<\"a\">> -> <<>>).\n-define(G, <<\"a\">>, fun() -> <<>> end).\n",
            // 'maybe' named with its arity beside a maybe block and a call of maybe
            "-export_type([maybe/1, t/0]).\n-export([maybe/2]).\n-compile({inline, [maybe/1]}).\n-foo(maybe / 2).\n",
            "-define(M, maybe ok end).\n-define(N(X), maybe(X)).\n-define(O, [maybe/1, maybe X end]).\n-define(P, maybe/).\n",
            // a macro whose body is a type with remote types named by its argument, and the
            // attributes it writes
            "-define(P(T), type(T :: m:T | n:T)).\n-?P(a()).\n-?P(b(), c).\n-?P(c() :: d).\n-?P.\n",
            // macros whose bodies are a fun named by an argument, a clause; annotated union members
            "-define(PASS(N), {N, fun N/1}).\n-define(F(T), f(T) when T > 0 -> T; f(_) -> 0).\n-define(G(T), g(T) -> ok).\n",
            "-type v() :: a | C :: integer() | b.\n-s" "pec f() -> {A :: a} | B :: b.\n",
            // preprocessor lines, values without parentheses, a name for a keyword
            "-ifdef(TEST).\n-include(\"x.hrl\").\n-else.\n-endif.\n-if(?OTP >= 21).\n-compile(export_all).\n",
            "-vsn(\"1.0\").\n-author(\"a\").\n-dialyzer({nowarn_function, f/1}).\n-maybe(x).\n-file(\"a\", 1).\n",
            "-foo bar.\n-foo(a) :: b.\n-foo a, {b :: c}.\n",
            // attributes next to functions, broken ones, unclosed brackets
            "-export([f/1]).\nf(X) -> X + 1.\n-record(r, {a}).\ng(#r{a = A}) -> A.\n",
            // function heads: guards, funs and arrows in the arguments, rules, heads that break off
            "f(X) when X > 0; is_atom(X) -> X;\nf(F = fun(Y) -> Y end) -> F.\ng([{a, <<1>>} | T], #{k := V}) -> {T, V}.\n",
            "r(X) :- a(X), b.\nf(X) when case X of a -> true end -> X.\nf(X) when catch X -> X.\nmaybe(X) -> X.\n",
            "f(X) when X -> X; g(Y) :- Y.\nf(X) :- X -> Y.\nf(X.\nf(X)) -> x.\nf(X] -> x.\nf(X) when.\nf\n",
            // heads whose brackets pair only in part: in the wrong kind inside, a stray closer, a full
            // stop or a block word inside a pair, openers still open at the text's end
            "f({a, [b}]) -> x.\ng(X]) -> y.\nh(#r{a = X#r.b}, [c | {d}]) -> X.\nk([{a, <<1>>}], (b)) when X -> z.\n"
            "m([fun() -> a end]) -> b.\nn((a.) -> c.\np({[<<(x)>>]}) -> d.\nq([{(a\n",
            // 'else' as an atom beside a maybe's else, and the else attribute
            "f(L) -> case lists:keytake(else, 1, L) of {value, {else, E}, _} -> E; false -> else end.\n"
            "g() -> maybe {ok, A} ?= h(), A else error -> {else, 0} end.\n-ifdef(X).\n-else.\n-endif.\n",
            // try and receive: clauses holding blocks, funs with and without an end, brackets
            "f() -> try a() catch _:_ -> try b() catch _ -> c after d end end.\ng() -> try a() catch E -> case E of x -> fun(Y) -> Y end; _ -> fun m:f/1 end after ok end.\n",
            "r() -> receive {a, B} -> receive B -> ok after 0 -> no end; X when X > 0 -> begin X end after 10 -> t end.\ns() -> receive after 5 -> ok end.\nt() -> receive M -> fun F(0) -> M; F(N) -> F(N - 1) end end.\nu() -> try x catch _ -> maybe(1) end.\nv() -> receive [X] -> if X -> a; true -> b end end.\n",
            // choices the next two tokens settle and those they leave open: funs named, remote
            // and of clauses, catch classes, records and maps after a name or standing first,
            // calls remote, local and of a call, lists, binaries and their comprehensions, specs
            "f() -> {fun g/1, fun m:g/1, fun M:G/A, fun ?MODULE:g/1, fun(X) -> X end, fun F(0) -> 0; F(N) -> F(N - 1) end}.\n",
            "g(X) -> try h(X) catch error:R -> R; throw:{a, B} -> B; E -> E; _:_ -> x; ?C:Y -> Y end.\n",
            "h(R) -> {R#r.a, R#r{a = 1}, #r{}, #r.a, X = #{k => 1}, X#{k := 2}, M#{}, ?M#r.a, (R)#r.b, ?R{a = 1}}.\n",
            "i(L) -> {[X || X <- L], [H | T] = L, <<A:8, B/binary>> = <<1, 2>>, << <<Y>> || <<Y>> <= B >>, m:f(1), M:f(), f(), ?F(1)(2)}.\n",
            "-s" "pec j(A) -> B when A :: integer(), B :: atom().\n-s" "pec k(integer()) -> ok; (atom()) -> error.\n-s" "pec m:l() -> ok.\n",
            // what macros write: an empty body, clauses and forms, calls of a call, a name apart
            "-define(X,).\n-define(Y, (a,)).\n?M(x).\nf(a) -> 1;\n?M(b);\nf(c) -> ?F(a)(b)(c).\ng(K) -> K /= ? K_UP.\n",
            // an operand's head and a segment's value, a token alone or the start of an exprMax:
            // calls, remote calls, records and maps after it, strings joined by what follows
            "f(X) -> {X, F(1), M:f(), X#r.a, X#{k => 1}, a, a(1), a:b(), a#r{}, 1, 1:f(), $c, 1.5, -X, - 1.5, not a}.\n",
            "g() -> {\"a\", \"a\" \"b\", \"a\" ?M, \"a\" ? M, \"a\" ?M \"b\", X + 1, a ++ b, X = 1, X < 2, X ! a, catch X}.\n",
            "-define(J(Fmt), {\"[~s] \" Fmt, Fmt \"a\"}).\nh(X) when X, Y; Z -> [X | Y].\n",
            "b(X) -> <<X, X:8, X/binary, \"a\", \"a\" \"b\", \"a\" ?M, ?HEX(X), (F(X)), F(X), X#{}, -1:8, $a, 1.5/float, a>>.\n",
            "c() -> <<X:Y/unit:8, \"a\":8, 1:4/little-signed-integer, <<Z>>/binary, X (>>.\nd() -> X (.\ne() -> \"a\" \"b\".\n",
            // the same heads inside blocks left open, followed by what goes on and by what cannot
            "f(X) -> case X of a -> case X of a -> {X, a, 1, F(1), M:f(), X#r.a, \"a\" \"b\", \"a\" ?M, X X, a ->.\n",
            "f(X) -> begin begin [X, <<X:8, X/binary, F(X), \"a\" \"b\", a a, 1.\ng() -> X.\n",
            "f(X) -> case X of a -> X; b -> case X of c -> Y = X, Y ! a, X < 2 andalso\nh(Y) -> Y.\n",
            "-export([f/1).\nf(X) -> X.\n", "-record(r, {a, b}.\nf() -> ok.\n", "-define(X, (a, b)).\n",
            "-export([f/1])\nf(X) -> X.\n", "-module(m)", "-(a).\n", "-record(r, {a, b}) + 1.\n",
         },
         .fixture_extensions = {".erl", ".hrl"},
         .generated = {{.form = fp::Form::token_soup,
                        .words = {
                            "-",  "record", "define", "export", "(",  ")",   "(",     ")", "{",
                                                                      "}",  "[",      "]",      ",",      ",",  ".",   ".",     "::", "a",
                                                                      "X",  "1",      "|",      "..",     ";",  "fun", "end",   "#", "=",
                                                                      "->", "?M",     "<<",     ">>",     ":=", "=>",  "maybe", "if", "\n"
                        },
                        .count = 3000,
                        .around = {{"-module(m).\n-a(", ").\n"}},
                        .note = "soups of attribute words and brackets, alone and as an attribute's value"},
                       {.form = fp::Form::custom,
                        .count = 600,
                        .make = operand_clauses,
                        .least_taken_percent = 100,
                        .note = "valid terms, arguments and binaries whose elements start with every kind of head"},
                       {.form = fp::Form::custom,
                        .count = 600,
                        .make = unclosed_operand_clauses,
                        .least_taken_percent = 100,
                        .note = "those terms inside blocks and brackets left open, as text being typed"}},
         .stop_at_first_difference = true,
         .files = {"erlang/erlang_predictions.cpp", "erlang/erlang_predictions.hpp"}},
        forms_tree<hl::ErlangFormsParser>, forms_tree<gen::ErlangParser>),
    // A text most of whose forms the scan read before is read from its readings of them, the
    // forms it has not read each parsed alone: the functions, the cohesion reading and the
    // clauses' measure readings must be those of a scan of the whole text. A text whose pieces
    // cannot stand for it (one piece, a form being typed, a repaired parse) is declined.
    {.id = "erlang-form-reuse",
     .language = "erlang",
     .role = fp::Role::function_scan,
     .reference = "the scan of the whole text (ErlangMeasuringFunctionListener)",
     .serves = {"erlang-functions", "erlang-cohesion", "erlang-parser", "erlang-nested-parser",
                "erlang-method-arguments"},
     .fast = [](const std::string& text) -> std::optional<fp::Outcome> {
       hl::erlang_piece_scan().forget();
       const std::string before = other_order(text);
       fp::outcome_of([&] {
         hl::find_parser_row(".erl")->parse_function->parse("a.erl", before, nullptr);
         return fp::Outcome();
       });
       std::optional<hl::ParsedFunctions> functions;
       const fp::Outcome failed = fp::outcome_of([&] {
         functions = hl::erlang_piece_scan().by_pieces("a.erl", text, nullptr);
         return fp::Outcome();
       });
       if (!failed.empty()) return failed;
       if (!functions) return std::nullopt;
       return scan_outcome(text, *functions);
     },
     .by_reference = [](const std::string& text) {
       hl::erlang_piece_scan().forget();
       return fp::outcome_of([&] {
         return scan_outcome(text, hl::find_parser_row(".erl")->parse_function->parse("a.erl", text, nullptr));
       });
     },
     .may_decline = true,
     .declined = {
         // one piece; a form being typed; a repaired parse; a record's field after a line break,
         // which a piece read alone would cut from its record
         "-module(a). f() -> ok.\n",
         "-module(a).\nf() -> ok.\ng() ->\n    h(\n",
         "-module(a).\nf(X) X.\ng() -> ok.\nh() -> ok.\n",
         "-module(a).\n-record(r, {a}).\nf(X) -> X#r.\na.\ng() -> ok.\n",
     },
     .taken = {
         // forms on one line, comments between them, texts and characters holding full stops and
         // line breaks, a form that ends without a line break, CRLF line ends
         "-module(a). -export([f/1]).\n%% f\nf(X) -> % x.\n    X.\n\ng(\"a.\nb\") -> 'c.\nd'.\nh() -> $..\nk() -> 1.\nl() -> 2.\nm() -> 3.\ni() -> ok.",
         "-module(a).\nf() -> \"\"\"\n  a.\n  \"\"\".\ng() -> ~s\"x.\n\".\nh() -> $\\^\".\nk() -> 1.\nl() -> 2.\nj() -> ok.\n",
         "-module(a).\r\nf(1) ->\r\n    case x of a -> b end;\r\nf(_) -> c.\r\ng() -> ok.\r\nh() -> 1.\r\ni() -> 2.\r\nj() -> 3.\r\n",
     },
     .fixture_extensions = {".erl"},
     .corpus_variable = "VX_ERLANG_CORPUS",
     .generated = {{.form = fp::Form::custom,
                    .count = 800,
                    .seed = 20261231,
                    .make = clause_modules,
                    .least_taken_percent = 50,
                    .note = "valid modules whose clauses stand on their own lines or share them"},
                   {.form = fp::Form::token_soup,
                    .words = {"f", "(", ")", "X", "->", ";", ".", ".\n", ".\n", ",", "when", "case", "of", "end", "[",
                              "]", "\"a.\nb\"", "'q.\nr'", "$.", "$\n", "\"\"\"", "~s\"", "% c.\n", "\n", "#r.",
                              "...", "..", "?M"},
                    .count = 3000,
                    .seed = 20270102,
                    .around = {{"-module(m).\nf() -> ok.\ng(", ") -> ok.\nh() -> ok.\n"}},
                    .note = "soups of clause words, full stops and line breaks, inside and outside texts"}},
     .files = {"erlang/erlang_form_reuse.cpp", "erlang/erlang_form_reuse.hpp"}},
    // The scan keeps the measures' readings of each clause standing on its own lines in a tree
    // parsed without repair (the argument patterns' texts read from the scan lexer's tokens):
    // each must be what a parse of the clause's lines alone gives. A text for which the scan
    // keeps nothing is declined.
    {.id = "erlang-kept-clauses",
     .language = "erlang",
     .role = fp::Role::function_scan,
     .reference = "the per-clause measure grammars",
     .serves = {"erlang-parser", "erlang-nested-parser"},
     .fast = [](const std::string& text) -> std::optional<fp::Outcome> {
       std::optional<fp::Outcome> out;
       const fp::Outcome failed = fp::outcome_of([&] {
         out = clause_readings(text, [](const std::string& body) { return hl::take_kept_clause_readings(body); });
         return fp::Outcome();
       });
       if (!failed.empty()) return failed;
       return out;
     },
     .by_reference = [](const std::string& text) {
       return fp::outcome_of([&] {
         // A text of no clause has no readings to compare.
         return clause_readings(text, [](const std::string& body) -> std::optional<hl::ErlangClauseReadings> {
                  return hl::parse_erlang_clause("a.erl", body);
                }).value_or(fp::Outcome());
       });
     },
     .may_decline = true,
     .declined = {
         // clauses sharing a line are cut at their columns, and a scan that recovered keeps nothing
         "-module(a).\nf(1) -> a; f(2) -> b.\n",
         "-module(a).\nf(X) ->\n    X.\ng(Y) ->\n    Y +.\nh() ->\n    ok.\n",
     },
     .taken = {
         // guards over lines, nested blocks, a comment after the separator, a ';' on a line of
         // its own, CRLF line ends
         "-module(a).\n\n%% head\nf(X, Y)\n  when X > 0 andalso\n       Y < 2 ->\n    case Y of\n"
         "        1 when X > 1 orelse X < -1 -> if X > 3 -> a; true -> b end;\n        _ -> c\n    end; % one\n"
         "f(_, _) ->\n    receive {m, Z} when Z andalso Z -> Z after 10 -> ok end\n;\ng() -> try x() of 1 -> a catch _:_ -> b end.\n",
         "-module(a).\r\nf(A) when A andalso A ->\r\n    case A of 1 -> a; _ -> b end;\r\nf(_) -> c.\r\n",
         "-module(a).\nf(1) -> a; f(2) -> b.\ng(X) ->\n    X.\nh() ->\n    ok.\n",
         // the counters pass over what holds no branch word: blocks and guards deep in binaries,
         // lists and calls, clauses of a case apart from its word, 'or' and 'and' beside '+' and
         // '*', guards of an if's clauses, a try's catch clauses, a maybe's else clauses
         "-module(a).\nf(<<A:8, B/binary>>, [X | _]) when A > 0 ->\n    g([{x, <<1, 2>>}, h(case B of <<>> -> a; _ -> b end)]);\n"
         "f(_, L) ->\n    [fun(Y) when Y or X -> Y * 2 + 1 end || X <- L, X and true].\n",
         "-module(a).\nf(X) ->\n    {if X > 1, X < 9 -> a; X =:= 0 andalso true -> b; true -> c end,\n"
         "     try g(X) of {ok, V} -> V catch error:E when E -> E; _:_ -> x end,\n"
         "     maybe {ok, A} ?= X, A else {error, R} -> R; _ -> z end}.\n",
         // argument patterns holding blanks, comments, characters past ASCII and nested brackets
         "-module(a).\nf(\"a b\", % c\n  '\u00e9 x', $ , {[H | _], <<\"\u00fc\">>}) ->\n    H.\n",
     },
     .fixture_extensions = {".erl"},
     .generated = {{.form = fp::Form::custom,
                    .count = 800,
                    .seed = 20261231,
                    .make = clause_modules,
                    .least_taken_percent = 50,
                    .note = "valid modules whose clauses stand on their own lines or share them"}},
     .files = {"erlang/erlang_clause_measures.cpp", "erlang/erlang_clause_measures.hpp", "erlang/erlang_lexer.cpp",
               "erlang/erlang_lexer.hpp"}},
    // The scan keeps the file's cohesion reading, its clauses (Erlang modules have no fields):
    // the cohesion measure of the same text takes it, once, and it is that of a parse of its own.
    fp::kept_cohesion<hl::KeptCohesion<hl::cohesion::ErlangCohesionPropertiesListener>>(
        {.id = "erlang-kept-cohesion",
         .language = "erlang",
         .reference = "the cohesion measure's own parse and the function listener walked alone",
         .serves = {"erlang-cohesion"},
         .pinned = {"-module(m).\nf(X) when X > 0 -> g(X);\nf(_) -> none.\ng(Y) -> Y + 1.\n", "-module(m).\nf() -> \n",
             "-module(m).\n-record(r, {a}).\nh(R) -> R#r.a.\nk() -> receive x -> ok after 0 -> no end.\n"},
         .fixture_extensions = {".erl", ".hrl"},
         .files = {"erlang/erlang_form_reuse.cpp"}},
        "a.erl", {.scan_alone = fp::functions_alone(hl::erlang_forms_spec<hl::ErlangFunctionListener>(), "a.erl")}),
    // The blocks every Erlang reader pairs with their "end" (erlang_words.hpp): each word is its
    // keyword, not an atom, and the words are those the grammar's block rules name ("begin"
    // ... "end" is one alternative of the rule of every term).
    fp::word_table<gen::ErlangLexer, gen::ErlangParser>(
        {.id = "erlang-words",
         .language = "erlang",
         .reference = "generated ErlangLexer, Erlang.g4 `blockExpr` `caseExpr` `ifExpr` `receiveExpr` `tryExpr` "
                      "`tryCatch`, `exprMax`'s 'begin' exprs 'end'",
         .serves = {"erlang-functions"},
         .files = {"erlang/erlang_words.hpp"}},
        [] {
          std::vector<hl::TableWord> words(std::begin(hl::erlang::kBlockOpeners), std::end(hl::erlang::kBlockOpeners));
          words.insert(words.end(), std::begin(hl::erlang::kBlockWords), std::end(hl::erlang::kBlockWords));
          return words;
        }(),
        {},
        {gen::ErlangParser::RuleCaseExpr, gen::ErlangParser::RuleIfExpr, gen::ErlangParser::RuleReceiveExpr,
         gen::ErlangParser::RuleTryExpr, gen::ErlangParser::RuleTryCatch},
        {hl::erlang::kBegin}),
    // The decision words (erlang_words.hpp) are what the grammar counts: on one small form per
    // keyword, the complexity count is the number of the table's decision words the form holds
    // and the guards' conditionals the number of its guard operators, so that each counts one
    // and no other keyword counts. A keyword of the lexer without a form fails the entry.
    fp::word_table({.id = "erlang-decision-words",
                    .language = "erlang",
                    .reference = "Erlang.g4 read by ErlangComplexityCounter and ErlangNestedComplexityCounter",
                    .serves = {"erlang-parser", "erlang-nested-parser"},
                    .files = {"erlang/erlang_words.hpp"}},
                   [] { return keyword_form_counts(false); }, [] { return keyword_form_counts(true); }),
    // Each decision word and guard operator is the keyword its type names.
    fp::word_table<gen::ErlangLexer, gen::ErlangLexer, gen::ErlangParser>(
        {.id = "erlang-decision-word-tokens",
         .language = "erlang",
         .reference = "generated ErlangLexer",
         .serves = {"erlang-parser", "erlang-nested-parser"},
         .files = {"erlang/erlang_words.hpp"}},
        [] {
          std::vector<hl::TableWord> words(std::begin(hl::erlang::kDecisionWords),
                                           std::end(hl::erlang::kDecisionWords));
          words.insert(words.end(), std::begin(hl::erlang::kGuardOperators), std::end(hl::erlang::kGuardOperators));
          return words;
        }(),
        std::nullopt),
},
// Served by their grammars alone: none.
{});

}  // namespace
