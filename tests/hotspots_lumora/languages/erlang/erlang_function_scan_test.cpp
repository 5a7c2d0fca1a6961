// The Erlang function scan through the parse entry: one record per clause, names as written,
// lines and bodies, what the scan does not report; and the grammar's handling of files it
// must repair.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ErlangLexer.h"
#include "ErlangParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "support/expected_functions.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

struct Expected {
  std::string name;
  int start;
  int end;
  std::string body;
};

void expect_functions(const std::string& text, const std::vector<Expected>& expected) {
  SCOPED_TRACE(text);
  const auto fns = hl::parse_function_statistics("src/m.erl", text);
  ASSERT_EQ(fns.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(fns[i].name, expected[i].name);
    EXPECT_EQ(fns[i].start_line, expected[i].start);
    EXPECT_EQ(fns[i].end_line, expected[i].end);
    EXPECT_EQ(fns[i].body, expected[i].body);
    EXPECT_FALSE(fns[i].function_type.has_value());
  }
}

TEST(ErlangFunctionScan, EveryClauseIsARecord) {
  expect_functions("-module(shapes).\n-export([area/1]).\n"
                   "area({square, S}) -> S * S;\n"
                   "area({circle, R}) -> 3.14 * R * R.\n",
                   {{"area", 3, 3, "({square,S})->S*S"}, {"area", 4, 4, "({circle,R})->3.14*R*R"}});
}

TEST(ErlangFunctionScan, NamesLinesAndBodies) {
  // The guard belongs to the body; the name does not.
  expect_functions("abs_val(X) when X < 0 -> -X.\n", {{"abs_val", 1, 1, "(X)whenX<0->-X"}});
  // A quoted name keeps its quotes.
  expect_functions("'do it'() -> ok.\n", {{"'do it'", 1, 1, "()->ok"}});
  // A body over lines ends on the line of its last token, not the '.' after it.
  expect_functions("%% header\n\nrun(L) ->\n    A = 1,\n    B = 2,\n    A + B + length(L)\n.\n",
                   {{"run", 3, 6, "(L)->A=1,B=2,A+B+length(L)"}});
  // A fun is part of the clause's body; its clauses are no functions.
  expect_functions("map(L) ->\n    lists:map(fun(X) -> X * 2 end, L).\n",
                   {{"map", 1, 2, "(L)->lists:map(fun(X)->X*2end,L)"}});
  // Clauses of different names in one form are still one record each.
  expect_functions("f(1) -> a; g() -> b.\n", {{"f", 1, 1, "(1)->a"}, {"g", 1, 1, "()->b"}});
  // A keyword may name a clause; one a macro call writes among them is no record.
  expect_functions("else(X) when X -> X;\n?CLAUSE(a);\nelse(_) -> maybe.\n",
                   {{"else", 1, 1, "(X)whenX->X"}, {"else", 3, 3, "(_)->maybe"}});
}

// Atoms and variables hold Latin-1's letters; the case of the first one, beyond ASCII as within
// it, tells an atom from a variable. A keyword's letters inside such a name are no keyword.
TEST(ErlangFunctionScan, NamesWithLettersBeyondAscii) {
  const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/erlang/wide_names.erl");
  const std::vector<vx_test::FunctionComplexity> expected = {
      {"berechne_größe", 4, 8, "3"}, {"öffnen", 10, 14, "3"}, {"straße", 16, 16, "2"},
      {"straße", 17, 17, "1"},       {"çif", 19, 19, "1"},    {"'計算'", 21, 21, "2"},
  };
  EXPECT_EQ(vx_test::function_complexities("src/größe.erl", text), expected);
  expect_functions("f(Ärger) -> éend(Ärger).\n", {{"f", 1, 1, "(Ärger)->éend(Ärger)"}});
}

TEST(ErlangFunctionScan, FormsOfValidCodeDoNotCutTheClause) {
  // 'N-1' is N minus 1, not N and the literal -1: the clause runs to its end.
  expect_functions("f(N, X) ->\n    M = N-1,\n    case X of\n        1 -> a;\n        _ -> M\n    end.\n",
                   {{"f", 1, 6, "(N,X)->M=N-1,caseXof1->a;_->Mend"}});
  // After a guard the call is still the body's, not a function of its own.
  expect_functions("wait(Pid, N) when is_pid(Pid) -> wait(Pid, N-1).\n",
                   {{"wait", 1, 1, "(Pid,N)whenis_pid(Pid)->wait(Pid,N-1)"}});
  // Character literals with control and hex escapes.
  expect_functions("key($\\^A) -> start;\nkey($\\x{41}) -> a;\nkey(_) -> none.\n",
                   {{"key", 1, 1, "($\\^A)->start"}, {"key", 2, 2, "($\\x{41})->a"},
                    {"key", 3, 3, "(_)->none"}});
  // Named funs, funs naming a function through a macro, and '?_' macros.
  expect_functions("loop(L) ->\n    F = fun Walk([]) -> ok; Walk([_|T]) -> Walk(T) end,\n    F(L).\n",
                   {{"loop", 1, 3, "(L)->F=funWalk([])->ok;Walk([_|T])->Walk(T)end,F(L)"}});
  expect_functions("g() ->\n    F = fun ?MODULE:key/1,\n    F(1).\n",
                   {{"g", 1, 3, "()->F=fun?MODULE:key/1,F(1)"}});
  expect_functions("t() ->\n    T = [?_test(begin ?assert(true) end)],\n    T.\n",
                   {{"t", 1, 3, "()->T=[?_test(begin?assert(true)end)],T"}});
  // A negative literal is still a pattern and a type.
  expect_functions("-callback s(-1..1) -> ok.\ns(-1) -> ok.\n", {{"s", 2, 2, "(-1)->ok"}});
  // A macro that names a record takes the record's fields, in a pattern and in a value.
  expect_functions("-define(event, #diameter_event).\nrecv(Ref) ->\n    receive\n"
                   "        ?event{info = {closed, Ref}} ->\n            ok\n    end.\n"
                   "closed(C) ->\n    {'CEA', ?caps{}}\n        = recv(C#c{a = ?ev{b = 1}}).\n",
                   {{"recv", 2, 6, "(Ref)->receive?event{info={closed,Ref}}->okend"},
                    {"closed", 7, 9, "(C)->{'CEA',?caps{}}=recv(C#c{a=?ev{b=1}})"}});
}

TEST(ErlangFunctionScan, ModernFormsParseInTheFastPass) {
  // Preprocessor lines, map and character types, macro-named records, digit groups and macro
  // calls in binaries and types: the file's functions all come out of the fast pass.
  const std::string text =
      "-module(m).\n-if(?OTP_RELEASE >= 21).\n-define(T, 1).\n-else.\n-define(T, 2).\n-endif.\n"
      "-type digit() :: $0..$9 | $_.\n-type uint() :: 0..?MASK(64).\n"
      "-type opts() :: #{atom() => term(), mode := read | write}.\n-opaque(set() :: #?TAG{}).\n"
      "-record(state, {macs = #{} :: #{atom() => term()}}).\n"
      "f(#?TAG{a = A}) -> A * 1_000_000 + 16#FF_FF;\nf(X) -> << <<?HEX(C)>> || <<C>> <= X >>.\n"
      // A macro whose body is a guard sequence, maps updated after parentheses, and repeated
      // prefix operators.
      "-define(IS_KEY(K),\n        is_atom(K);\n        is_binary(K)).\n"
      "g(Id, M) when ?IS_KEY(Id) -> (defaults(Id))#{module => M};\n"
      "g(_, C) -> C#{a => (maps:merge(C, #{}))#{b => 1}#{c := 2}}.\n"
      "h(X) when not not X -> - -1.\n"
      // A macro whose body is a type.
      "-define(TIMEOUT_TYPE, 0..?MAX_INT_TIMEOUT | 'infinity').\n-callback t(?TIMEOUT_TYPE) -> ok.\nt(_) -> ok.\n";
  const auto before = hl::full_context_pass_count().load();
  expect_functions(text, {{"f", 12, 12, "(#?TAG{a=A})->A*1_000_000+16#FF_FF"},
                          {"f", 13, 13, "(X)-><<<<?HEX(C)>>||<<C>><=X>>"},
                          {"g", 17, 17, "(Id,M)when?IS_KEY(Id)->(defaults(Id))#{module=>M}"},
                          {"g", 18, 18, "(_,C)->C#{a=>(maps:merge(C,#{}))#{b=>1}#{c:=2}}"},
                          {"h", 19, 19, "(X)whennotnotX->--1"},
                          {"t", 22, 22, "(_)->ok"}});
  EXPECT_EQ(hl::full_context_pass_count().load(), before);
}

TEST(ErlangFunctionScan, CharacterLiteralsOfBracketsOpenNothing) {
  // "$(" and "${" are characters, not openers: the ")" after them closes the call, so a file
  // of many such clauses is read as it stands, in the fast pass.
  std::string text;
  std::vector<Expected> expected;
  for (int i = 1; i <= 12; ++i) {
    text += "close(N, $(, $[, ${) -> {N + " + std::to_string(i) + ", $), $], $}};\n";
    expected.push_back({"close", i, i, "(N,$(,$[,${)->{N+" + std::to_string(i) + ",$),$],$}}"});
  }
  text += "close(_, _, _, _) -> none.\n";
  expected.push_back({"close", 13, 13, "(_,_,_,_)->none"});
  const auto before = hl::full_context_pass_count().load();
  expect_functions(text, expected);
  EXPECT_EQ(hl::full_context_pass_count().load(), before);
}

TEST(ErlangFunctionScan, StringsBesideMacrosVariablesWithAtAndEscriptsKeepTheirClauses) {
  // A macro standing for a string among adjacent strings, after or before them.
  expect_functions("load(Mod) ->\n    Name = \"Loaded by \" ?MODULE_STRING,\n    log(?PREFIX \"ready\", [Mod]),\n"
                   "    Name.\nnext() -> ok.\n",
                   {{"load", 1, 4, "(Mod)->Name=\"Loaded by \"?MODULE_STRING,log(?PREFIX\"ready\",[Mod]),Name"},
                    {"next", 5, 5, "()->ok"}});
  // Generated code names variables with '@'.
  expect_functions("read(<<10, Rest/binary>>, F@_1) ->\n    field(Rest, F@_1);\nread(<<>>, F@_1) -> F@_1.\n",
                   {{"read", 1, 2, "(<<10,Rest/binary>>,F@_1)->field(Rest,F@_1)"}, {"read", 3, 3, "(<<>>,F@_1)->F@_1"}});
  // 'maybe' is an atom where the maybe feature is off: a type, a remote call, a function name.
  expect_functions("-callback do(rabbit_types:maybe(pid())) -> ok.\ndo(P) -> rabbit_types:maybe(P).\nmaybe(X) -> X.\n",
                   {{"do", 2, 2, "(P)->rabbit_types:maybe(P)"}, {"maybe", 3, 3, "(X)->X"}});
  // So is 'else': an option's name, a tuple's tag; the function around it keeps its clause.
  expect_functions("with_else(Opts) ->\n    case lists:keytake(else, 1, Opts) of\n        {value, P, R} -> {P, R};\n"
                   "        false -> {else, none}\n    end.\nnext() -> ok.\n",
                   {{"with_else", 1, 5,
                     "(Opts)->caselists:keytake(else,1,Opts)of{value,P,R}->{P,R};false->{else,none}end"},
                    {"next", 6, 6, "()->ok"}});
  // An escript's first line.
  expect_functions("#!/usr/bin/env escript\n%% -*- erlang -*-\nmain(Args) ->\n    io:format(\"~p~n\", [Args]).\n",
                   {{"main", 3, 4, "(Args)->io:format(\"~p~n\",[Args])"}});
}

TEST(ErlangFunctionScan, AttributesSpecsAndRulesAreNoFunctions) {
  expect_functions("-module(m).\n-export([f/1]).\n-callback f(integer()) -> ok.\n"
                   "-record(r, {a :: integer(), b = 1}).\n-type t() :: atom() | [t()].\n"
                   "-define(ADD(A, B), A + B).\n",
                   {});
  expect_functions("p(X) :- q(X).\nf() -> ok.\n", {{"f", 2, 2, "()->ok"}});
}

TEST(ErlangFunctionScan, MacroBodiesAndWhatMacrosWriteParseInTheFastPass) {
  // Each text holds one function, f, on its last line: a macro's body is none, even where it
  // is a function's clause.
  const std::vector<std::string> texts = {
      // a type naming remote types by the macro's argument, and the attributes it writes
      "-define(proto_type(T), type(T :: v1:T |\n                             v2:T)).\n"
      "-?proto_type(value()).\n-?proto_type(table()).\n",
      // a fun naming a function by the macro's argument
      "-define(PASS(N), {N, fun N/1}).\n-define(PASS(M, N), {N, fun M:N/2}).\n",
      // a function's clause, with and without a guard
      "-define(FIELDS(T), fields(T) -> record_info(fields, T)).\n"
      "-define(TABLE(Name), Name() when is_atom(Name) -> table(Name)).\n",
      // a union whose members after the first are annotated
      "-type value() :: {Cov :: integer(), NotCov :: integer()}\n               | Calls :: integer().\n",
  };
  for (const auto& text : texts) {
    const int last = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    const auto before = hl::full_context_pass_count().load();
    expect_functions(text + "f() -> ok.\n", {{"f", last, last, "()->ok"}});
    EXPECT_EQ(hl::full_context_pass_count().load(), before) << text;
  }
}

TEST(ErlangFunctionScan, ClausesMacroCallsWriteAndCallsOfMacroCallsKeepTheFunctionsAround) {
  // Each read in the fast pass; a clause or form a macro call writes is no function, and the
  // clauses beside it keep their own lines and bodies.
  struct Case {
    std::string text;
    std::vector<Expected> functions;
  };
  const std::vector<Case> cases = {
      // a form a macro call writes, alone and with arguments, then a function
      {"?wr_record(state).\n?TABLE(a, b).\nf() -> ok.\n", {{"f", 3, 3, "()->ok"}}},
      // clauses a macro call writes among a function's own, the last one a plain clause
      {"parse(<<$S, V/binary>>) ->\n    {str, V};\n?PARSE($T, Value:64/unsigned, timestamp);\n"
       "?PARSE($b, Value:8/signed, byte);\nparse(<<>>) ->\n    [].\n",
       {{"parse", 1, 2, "(<<$S,V/binary>>)->{str,V}"}, {"parse", 5, 6, "(<<>>)->[]"}}},
      // a call of what a macro call gives, at a clause's end and inside its body
      {"stop(Reason, D) -> ?CALL_FUN(stopfun, D)(Reason).\nrun(M, D) ->\n    R = ?CALL_FUN(f, D)(M, self()),\n"
       "    case R of ok -> ok; _ -> R end.\n",
       {{"stop", 1, 1, "(Reason,D)->?CALL_FUN(stopfun,D)(Reason)"},
        {"run", 2, 4, "(M,D)->R=?CALL_FUN(f,D)(M,self()),caseRofok->ok;_->Rend"}}},
      // a macro's name apart from its '?'
      {"key(K) ->\n    if K /= ? KEY_UP, K /=? KEY_DOWN -> move; true -> stay end.\n",
       {{"key", 1, 2, "(K)->ifK/=?KEY_UP,K/=?KEY_DOWN->move;true->stayend"}}},
      // a macro of an empty body, a macro whose body joins a string and its argument
      {"-define(DEBUG_APP,).\n-define(INFO_(Str, Args), ?INFO(\"[~s] \" Str, [?MODULE | Args])).\nf() -> ok.\n",
       {{"f", 3, 3, "()->ok"}}},
  };
  for (const auto& c : cases) {
    const auto before = hl::full_context_pass_count().load();
    expect_functions(c.text, c.functions);
    EXPECT_EQ(hl::full_context_pass_count().load(), before) << c.text;
  }
}

TEST(ErlangFunctionScan, ExpressionsOfTheLanguage) {
  // Maps, records, binaries, comprehensions, calls, try, receive, maybe, macros and strings
  // parse in the fast pass without losing the clause around them.
  const std::string text =
      "f(#{a := A} = M, #r{b = B}, <<H:8, T/binary>>) ->\n"
      "    L = [X || X <- lists:seq(1, A), X rem 2 =:= 0],\n"
      "    R = try g(M) of {ok, V} -> V catch error:E:St -> {E, St} after done end,\n"
      "    receive {msg, Z} when Z > 0 -> Z after 100 -> timeout end,\n"
      "    maybe {ok, Q} ?= h(B), Q else _ -> none end,\n"
      "    S = \"\"\"\n    text\n    \"\"\",\n"
      "    C = << <<(X + 1)>> || <<X>> <= T >>, N = (#r{b = 1})#r.b + #r{}#r.b, (fun g/1)(N), ?LOG(C),\n"
      "    {?MODULE, ?LINE, $a, 16#FF, -1.5e3, L, R, S, M#{c => 1}, M#r.b, M#r{b = 2}#r.b, m:g(M)}.\n";
  const auto before = hl::full_context_pass_count().load();
  const auto fns = hl::parse_function_statistics("m.erl", text);
  EXPECT_EQ(hl::full_context_pass_count().load(), before);
  ASSERT_EQ(fns.size(), 1u);
  EXPECT_EQ(fns[0].name, "f");
  EXPECT_EQ(fns[0].start_line, 1);
  EXPECT_EQ(fns[0].end_line, 10);
}

// A parse of the grammar alone, with the default error strategy and no listeners.
struct Parsed {
  antlr4::ANTLRInputStream input;
  gen::ErlangLexer lexer{&input};
  antlr4::CommonTokenStream tokens{&lexer};
  gen::ErlangParser parser{&tokens};
  gen::ErlangParser::FormsContext* tree = nullptr;
  explicit Parsed(const std::string& text) : input(text) {
    lexer.removeErrorListeners();
    parser.removeErrorListeners();
    tree = parser.forms();
  }
};

TEST(ErlangGrammar, AnEmptyFileIsAMismatchedEndOfInput) {
  for (const char* text : {"", "% only a comment\n  \n"}) {
    Parsed p(text);
    EXPECT_EQ(p.parser.getNumberOfSyntaxErrors(), 1u) << text;
    EXPECT_NE(p.tree->exception, nullptr) << text;
    EXPECT_TRUE(p.tree->children.empty()) << text;
  }
}

TEST(ErlangGrammar, ALastFormWithoutItsFullStopIsRepairedAndKept) {
  Parsed p("f() -> ok.\ng() -> ok\n");
  EXPECT_EQ(p.parser.getNumberOfSyntaxErrors(), 1u);
  ASSERT_EQ(p.tree->form().size(), 2u);
  EXPECT_NE(p.tree->form(1)->function(), nullptr);
  // The scan still reports the repaired form.
  EXPECT_EQ(hl::parse_function_statistics("m.erl", "f() -> ok.\ng() -> ok\n").size(), 2u);
}

TEST(ErlangGrammar, OperatorsListsAndTypesReadTheTextsOfTheirLevels) {
  // The operators of a binding class chain in one loop, a comparison stands at most once
  // between two of the loosest operators, a list's tail closes it, and a type's operators
  // chain on each side of a single range.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"f(X) -> A = B = X ! m, Y ?= g().\n", true},
      {"f(X) -> X andalso Y orelse not Z andalso W.\n", true},
      {"f(X) -> X < 1 andalso X + 1 * -2 - 3 div 4 >= Y ++ Z -- W orelse X =:= 2.\n", true},
      {"f(X) -> A = X == 1, B = - - bnot X band 1 bor 2.\n", true},
      {"f(X) -> catch X = 1.\n", true},
      {"f(X) -> X < 1 < 2.\n", false},
      {"f(X) -> X == 1 /= 2 andalso Y.\n", false},
      {"f(X) -> X = catch g().\n", false},
      {"f(X) -> X + .\n", false},
      {"f(X) -> [a, b, c | X] ++ [X] ++ [X | []] ++ [].\n", true},
      {"f(X) -> [a | b, c].\n", false},
      {"f(X) -> [a, | b].\n", false},
      {"f(X) -> [a |].\n", false},
      {"f(X) -> [a, b.\n", false},
      {"-type t() :: 1..2 | -1..+2 | 0..(1 bsl 8) - 1 | 1 + 2 * 3..4 | [a] | [a, ...] | [].\n", true},
      {"-type t() :: 1..2..3.\n", false},
      {"-type t() :: [a, ..., b].\n", false},
      {"-type t() :: [a, b].\n", false},
  };
  for (const auto& [text, valid] : cases) {
    Parsed p(text);
    EXPECT_EQ(p.parser.getNumberOfSyntaxErrors() == 0, valid) << text;
  }
}

TEST(ErlangGrammar, TokensOfTheLexer) {
  using L = gen::ErlangLexer;
  const std::vector<std::pair<std::string, std::vector<std::size_t>>> cases = {
      // A number has no sign: a minus before a digit is the operator.
      {"X-1", {L::TokVar, L::T__2, L::TokInteger}},
      {"X - 1", {L::TokVar, L::T__2, L::TokInteger}},
      {"-callback", {L::AttrName}},
      {"-specx", {L::AttrName, L::TokAtom}},
      {"when whenx When", {L::T__12, L::TokAtom, L::TokVar}},
      {"?MODULE ?_ ?_test ??A", {L::TokMacro, L::TokMacro, L::TokMacro, L::TokMacro}},
      {"1.5 1. 16#FF 1.0e", {L::TokFloat, L::TokInteger, L::T__0, L::TokInteger, L::TokFloat, L::TokAtom}},
      {"$\\123 $a $% $\\^A $\\x{41} $\\xFF $\\n", {L::TokChar, L::TokChar, L::TokChar, L::TokChar, L::TokChar, L::TokChar, L::TokChar}},
      {"'a\\'b' \"s\\\"t\" ~b\"x\"", {L::TokAtom, L::TokString, L::TokString}},
      {"a % comment\nb", {L::TokAtom, L::TokAtom}},
      // '@' may stand in a variable after its first character, as in an atom.
      {"F@_1 Foo@x", {L::TokVar, L::TokVar}},
      {"#!/usr/bin/env escript\nf", {L::TokAtom}},
  };
  for (const auto& [text, types] : cases) {
    antlr4::ANTLRInputStream input(text);
    gen::ErlangLexer lexer(&input);
    lexer.removeErrorListeners();
    std::vector<std::size_t> got;
    for (auto t = lexer.nextToken(); t->getType() != antlr4::Token::EOF; t = lexer.nextToken()) got.push_back(t->getType());
    EXPECT_EQ(got, types) << text;
  }
}

}  // namespace
