// The fast paths of python: what each stands in for and the texts it is held to.

#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Python3Lexer.h"
#include "Python3MicroLexer.h"
#include "Python3MicroParser.h"
#include "Python3Parser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parsed_function.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/python/python3_measure_parser.hpp"
#include "hotspots_lumora/languages/python/python_full_lexer.hpp"
#include "hotspots_lumora/languages/python/python_listeners.hpp"
#include "hotspots_lumora/languages/python/python_measure_tokens.hpp"
#include "hotspots_lumora/languages/python/python_token_scan.hpp"
#include "hotspots_lumora/languages/python/python_words.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"
#include "hotspots_lumora/recommendations/code_extraction.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "support/fast_path_entries.hpp"
#include "support/fast_path_register.hpp"
#include "support/kept_cohesion_entry.hpp"
#include "support/tabled_words_entry.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace hc = hotspots_lumora::recommendations::complexity;
namespace gen = hotspots_lumora::languages::generated;

// Valid Python built at random from statements, headers and one-line suites, nested: the
// shapes the scan reads are what the tree holds, whatever the mix.
class Generator {
 public:
  explicit Generator(std::uint32_t seed) : rng_(seed) {}

  std::string text() {
    std::string out;
    block(out, 0, 1 + pick(6));
    return out;
  }

 private:
  std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }

  std::string condition() {
    static const std::vector<std::string> conditions = {
        "a",          "a and b",         "a or b and c",        "not a",          "(a or\n        b)",
        "f(a and b)", "a if b else c",   "x in y or z is None", "[p for p in q if p or r]",
        "a and (b\n        or c)", "lambda: a and b", "a == b != c and d",
    };
    return conditions[pick(conditions.size())];
  }

  std::string simple() {
    static const std::vector<std::string> statements = {
        "pass",
        "x = 1",
        "x = a if b else c",
        "x = a if b and c else d",
        "x, y = a if b else c, d if e or f else g",
        "x = y = a if b else c",
        "return a if b else c",
        "x += a if b else c",
        "x: int = a if b else c",
        "f(a if b else c)",
        "g = lambda p, q=1: p if q else r",
        "x = [a for a in b if a and c]",
        "x = (a if b else\n        c)",
        "x = 1; y = a if b else c",
        "a if b else c",
        "x = not a if b else c",
        "yield a if b else c",
        "raise E",
        "del a, b",
        "assert a or b",
        "x = {k: v for k, v in d.items() if k or v}",
        "match = a if b else c",
        "s = \"\"\"\nif a:\n\"\"\"",
        "x = a if b else lambda: c",
    };
    return statements[pick(statements.size())];
  }

  void line(std::string& out, int indent, const std::string& s) {
    out += std::string(static_cast<std::size_t>(indent) * 4, ' ') + s + "\n";
  }

  // A header followed by a one-line suite or an indented block.
  void suite(std::string& out, int indent, const std::string& header, int depth) {
    if (depth > 4 || pick(4) == 0) {
      line(out, indent, header + " " + simple());
    } else {
      line(out, indent, header);
      block(out, indent + 1, 1 + pick(3), depth + 1);
    }
  }

  void block(std::string& out, int indent, std::size_t statements, int depth = 0) {
    for (std::size_t s = 0; s < statements; ++s) statement(out, indent, depth);
  }

  void statement(std::string& out, int indent, int depth) {
    switch (depth > 4 ? 0 : pick(10)) {
      case 0:
      case 1:
        line(out, indent, simple());
        break;
      case 2:
        suite(out, indent, "if " + condition() + ":", depth);
        for (std::size_t i = pick(3); i > 0; --i) suite(out, indent, "elif " + condition() + ":", depth);
        if (pick(2) == 0) suite(out, indent, "else:", depth);
        break;
      case 3:
        suite(out, indent, "while " + condition() + ":", depth);
        if (pick(2) == 0) suite(out, indent, "else:", depth);
        break;
      case 4:
        suite(out, indent, pick(2) == 0 ? "for x in y:" : "async for x, *z in f(y):", depth);
        if (pick(2) == 0) suite(out, indent, "else:", depth);
        break;
      case 5:
        suite(out, indent, "try:", depth);
        for (std::size_t i = 1 + pick(2); i > 0; --i) {
          static const std::vector<std::string> handlers = {"except:", "except E:", "except (A,\n        B) as e:",
                                                            "except f(a or b):"};
          suite(out, indent, handlers[pick(handlers.size())], depth);
        }
        if (pick(2) == 0) suite(out, indent, "else:", depth);
        if (pick(2) == 0) suite(out, indent, "finally:", depth);
        break;
      case 6:
        suite(out, indent, pick(2) == 0 ? "with a as b:" : "def g(a, b=lambda: 1) -> int:", depth);
        break;
      case 7:
        line(out, indent, "match x:");
        suite(out, indent + 1, "case [a, b] if a and b:", depth);
        suite(out, indent + 1, "case _:", depth);
        break;
      case 8:
        line(out, indent, "@decorator(a if b else c)");
        suite(out, indent, "class C(B):", depth);
        break;
      default:
        line(out, indent, "# a comment");
        line(out, indent, simple());
        break;
    }
  }

  std::mt19937 rng_;
};

// 600 such texts from one seed, every second one indented as a function body cut out of its file.
std::vector<std::string> generated_code() {
  Generator generator(20261228);
  std::vector<std::string> texts;
  for (int i = 0; i < 600; ++i) {
    std::string text = generator.text();
    if (i % 2 == 1) {
      std::string indented;
      std::size_t start = 0;
      while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        indented += "    " + text.substr(start, end - start + 1);
        start = end + 1;
      }
      text = indented;
    }
    texts.push_back(std::move(text));
  }
  return texts;
}

// The nesting the counter records over the grammar's tree.
hc::NestedComplexityParser python_nesting_tree() {
  static const auto parser =
      hc::make_nested_parser<gen::Python3Lexer, hl::python::Python3MeasureParser,
                             hl::nestedcomplexity::PythonNestedComplexityCounter>(
          "python3-nesting-tree", [](gen::Python3Parser& p) { return p.mc_cabe_complexity_entry_point(); });
  return parser;
}

// The texts written as valid code: the constructs the scan must take, and the generated code.
const std::vector<std::string> kConstructs = {
    "x = 1\nreturn x\n",
    "if a:\n    x\nelif b and c:\n    y\nelse:\n    z\n",
    "if a: x\ny\n",
    "if a: x\nelif b: y\nelse: z\n",
    "if (a and\n        b):\n    pass\n",
    "if a and f(b or\n  c):\n    pass\n",
    "if (a or b) and not c in d:\n    pass\n",
    "while a or b[1:2].c(d)[e]:\n    pass\nelse:\n    x\n",
    "for x in y:\n    a\nelse:\n    b\nwhile c:\n    d\nelse:\n    e\n",
    "for x in y: a\nelse: b\nz\n",
    "for x in y:\n    for z in w:\n        if a:\n            pass\n    else:\n        pass\n",
    "try:\n    x\nexcept E as e:\n    if a:\n        y\nexcept (A,\n        B):\n    pass\nexcept:\n    pass\n"
    "else:\n    if b: c\nfinally:\n    d\n",
    "try: x\nfinally: y\n",
    "x = y if a and b else z\n",
    "x = y if a and (b or\n    c) else z\n",
    "x, y = a if b else c, d if e or f else (g,\n    h)\n",
    "x = y = a if b else c\n",
    "a if b else c\n",
    "x = not a if b else c\n",
    "x = lambda: a if b else c\n",
    "x = a if b else lambda p, q=1: p\n",
    "x = a if b else c if d else e\n",
    "x += a if b else c\nx: int = a if b else c\n",
    "x = yield a if b else c\n",
    "x = (y if a and b else z)\nreturn y if a and b else z\n",
    "x = 1; y = a if b else c; z = 2\n",
    "if a: x = b if c else d; y = 1\n",
    "x, = a if b else c\n",
    "f(x)[0].y = a.b(c) if d else e\n",
    "*a, b = c if d else e\n",
    "x = 'a' 'b' if c else ...\n",
    "x = a and b\nassert c or d\nreturn e and f\n",
    "if any(p and q for p in r):\n    pass\n",
    "if [x for x in y if a and b for z in w]:\n    pass\n",
    "if {a and b: c}:\n    pass\n",
    "if a if b else c and d:\n    pass\n",
    "if f(lambda: a and b):\n    pass\n",
    "with a:\n    pass\nmatch b:\n    case 1 if c and d:\n        pass\n    case _:\n        if e: pass\n",
    "def g():\n    if a:\n        pass\nclass C:\n    x = a if b else c\n",
    "@d(a if b else c)\ndef g():\n    pass\n",
    "async def g():\n    async for x in y:\n        await z\n    async with a as b:\n        if c: pass\n",
    "    def m(self):\n        if a:\n            return 1\n        else:\n            return 2\n",
    "    if a:\n        b\n\n    # comment\n    else:\n        c\n",
    "\n\n    x = 1\n",
    "if a:\n    if b:\n        if c:\n            x\n",
    "while a:\n    if b:\n        break\nelse:\n    for c in d:\n        pass\n    else:\n        pass\n",
    "x = [a if b else c for c in d]\ny = {k: v if v else w for k, v in e}\n",
    "print(x) if a else print(y)\n",
    "x = (a if b else c) if d else e\n",
    "x = y\\\n    if a else z\n",
    "x = f'{a if b else c}' if d else e\n",
};

bool written_as_valid_code(const std::string& text) {
  static const std::set<std::string> texts = [] {
    std::set<std::string> out(kConstructs.begin(), kConstructs.end());
    for (auto& text : generated_code()) out.insert(std::move(text));
    return out;
  }();
  return texts.contains(text);
}

// What the scan takes is read as the grammar reads it; where the text is written as valid
// code, the grammar must read it without its full-context pass (which would mean a syntax
// error), or it shows nothing of the scan. A fixture may hold a line being typed.
std::string read_as_valid_code(const std::string& text, const fp::Outcome& fast, const fp::Outcome& reference) {
  if (fast != reference) return "differs";
  if (!written_as_valid_code(text)) return "";
  const auto before = hl::full_context_pass_count().load();
  (*python_nesting_tree())("a.py", text);
  return hl::full_context_pass_count().load() == before ? "" : "taken where the grammar needed its full-context pass";
}


// The uneven-dedent flag, then each token as type@start-stop:line.column, "h" where hidden.
std::string full_lexing_outcome(const hl::python::FullLexing& lexing) {
  std::string out = lexing.uneven_dedent ? "uneven" : "even";
  for (const hl::python::FullToken& t : lexing.tokens) {
    out += " " + std::to_string(t.type) + "@" + std::to_string(t.start) + "-" + std::to_string(static_cast<long long>(t.stop)) +
           ":" + std::to_string(t.line) + "." + std::to_string(t.column) + (t.hidden ? "h" : "");
  }
  return out;
}

// The scan as the rules alone read it: a statement node for every token a run takes.
class TokenByTokenParser : public gen::Python3MicroParser {
 public:
  explicit TokenByTokenParser(antlr4::TokenStream* input) : gen::Python3MicroParser(input) { pass_runs(false); }
};

// The scan's tree through the two-stage parse, then what its walk reads off the tree: each
// function with its lines, columns, body and parameters, then the cohesion reading's fields
// and functions.
template <class Parser>
std::string scan_reading(const std::string& text) {
  const vx_test::TwoStageTree tree = vx_test::two_stage_tree<gen::Python3MicroLexer, Parser>(
      text, [](auto& p) -> antlr4::ParserRuleContext* { return p.file_input(); }, {"statement", "skip_token"});
  const auto grammar = hl::parser_spec<gen::Python3MicroLexer, Parser, hl::PythonScanAndCohesionListener>(
      [](Parser& p) { return p.file_input(); });
  const std::string reading = hl::run_parse(
      grammar,
      [](auto& both) {
        std::string out;
        for (const hl::ParsedFunction& f : hl::to_parsed_functions(both.first())) {
          out += f.name + " " + std::to_string(f.start_line) + "-" + std::to_string(f.end_line) + " " +
                 std::to_string(f.start_column.value_or(-2)) + ":" + std::to_string(f.end_column.value_or(-2)) + " [" +
                 f.body + "]";
          if (f.scanned_arguments != nullptr) {
            out += " (";
            for (const auto& a : *f.scanned_arguments) out += a.typeName() + ",";
            out += ")";
          }
          out += "\n";
        }
        for (const auto& field : both.second().getFields()) out += "field " + field.name + "\n";
        for (const auto& f : both.second().getFunctions()) {
          out += "cohesion " + f.name + " " + std::to_string(f.startLine) + "-" + std::to_string(f.endLine) + " [" +
                 f.body + "]\n";
        }
        return out;
      },
      "scan.py", text);
  return fp::tree_outcome(tree) + "\n" + reading;
}

// The pieces the full lexer's layout, string, number and keyword rules turn on.
const std::vector<std::string> kFullLexerWords = {
    "\n", "\r\n", "\r", "\f", " ", "  ", "\t", "    ", "#c", "\\", "\\\n", "x", "if", "else", "def", "class",
    "match", "case", "await", "async", "for", "with", "return", ":", "(", ")", "[", "]", "{", "}", ",", "=",
    "'", "\"", "'''", "\"\"\"", "r", "b", "f", "u", "rb", "1", "0", "_", ".", "e", "j", "x", "+", "-", "*", "/",
    "<", ">", "!", "@", "a.match(", "0x", "1.5", "nonlocal", "elif", "while", "try", "pass", "lambda",
};

// The texts of a file's functions as the measures read them: cut from its lines.
std::vector<std::string> measured_function_texts(const std::string& path, const std::string& text) {
  std::vector<std::string> out;
  for (const auto& fn : hr::code_by_function_name(hr::split_lines(text), hl::parse_function_statistics(path, text)))
    out.push_back(fn.body);
  return out;
}

// The full grammar's own cohesion reading of a text.
hr::cohesion::CohesionParserPtr full_grammar_cohesion() {
  using Listener = hl::cohesion::Python3CohesionPropertiesListener;
  static const auto grammar = hr::cohesion::make_cohesion_parser(
      "python3-cohesion-grammar", hl::parser_spec<gen::Python3Lexer, hl::python::Python3MeasureParser, Listener>(
                                      [](gen::Python3Parser& p) { return p.file_input(); }));
  return grammar;
}

// The full grammar's tree of a text from `file_input`, through the two-stage parse by `Parser`,
// or by the generated parser with full-context prediction from the start (`full_context`),
// which settles an ambiguity by the earlier alternative.
template <class Parser, bool kFullContext = false>
vx_test::TwoStageTree full_grammar_tree(const std::string& text) {
  hl::LenientInputStream chars(text);
  gen::Python3Lexer lexer(&chars);
  antlr4::CommonTokenStream tokens(&lexer);
  Parser parser(&tokens);
  lexer.removeErrorListeners();
  parser.removeErrorListeners();
  vx_test::TwoStageTree out;
  antlr4::BaseErrorListener errors;
  antlr4::ParserRuleContext* tree = nullptr;
  if constexpr (kFullContext) {
    parser.template getInterpreter<antlr4::atn::ParserATNSimulator>()->setPredictionMode(
        antlr4::atn::PredictionMode::LL);
    tree = parser.file_input();
  } else {
    tree = hl::parse_tree(parser, [](Parser& p) { return p.file_input(); }, errors, &out.full_pass);
  }
  out.tree = vx_test::rule_tree(tree, parser.getRuleNames(), {});
  return out;
}

// The generated lexer's rules alone, without its layout and soft-keyword steps (which add line
// ends and read `match` as a name outside a match statement).
class RuleTokens : public gen::Python3Lexer {
 public:
  using gen::Python3Lexer::Python3Lexer;
  std::unique_ptr<antlr4::Token> nextToken() override { return antlr4::Lexer::nextToken(); }
  void emit(std::unique_ptr<antlr4::Token> token) override { antlr4::Lexer::emit(std::move(token)); }
};

// The words of the table as the table gives them, or as the generated lexer lexes each alone,
// and the tokens of the complexity measure's constructs: as the table lists them, or as the
// rules PythonComplexityCounter counts begin (after an `async`, which the lexer hides there).
fp::Outcome python_words(bool by_grammar) {
  using W = hl::python::Words<gen::Python3Lexer>;
  using P = gen::Python3Parser;
  const gen::Python3Lexer lexer(nullptr);
  fp::Outcome out = fp::table_words<RuleTokens>(by_grammar, {W::keywords, W::operators}) + "decisions: ";
  std::vector<std::size_t> decisions;
  if (by_grammar) {
    const P parser(nullptr);
    for (const std::size_t rule : {P::RuleIf_stmt_main_branch, P::RuleIf_stmt_elif_branch, P::RuleIf_stmt_else_branch,
                                   P::RuleWhile_stmt, P::RuleFor_stmt, P::RuleExcept_clause, P::RuleRaise_stmt,
                                   P::RuleComp_for, P::RuleOr_condition_part, P::RuleAnd_condition_part}) {
      for (const std::size_t type : fp::first_tokens_of(parser.getATN(), rule))
        if (type != P::ASYNC) decisions.push_back(type);
    }
  } else {
    decisions.assign(std::begin(W::decisions), std::end(W::decisions));
    decisions.insert(decisions.end(), std::begin(W::statement_decisions), std::end(W::statement_decisions));
  }
  return out + fp::type_names(lexer.getVocabulary(), decisions) + "\n";
}

// A module-level table of 5000 numbers: one run.
std::string table_text() {
  std::string table = "FREQ = (\n";
  for (int i = 0; i < 5000; ++i) table += std::to_string(i) + (i % 16 == 15 ? ",\n" : ", ");
  return table + ")\n";
}

const fp::Registration python_fast_paths({
    // The scan's tokens made of the full lexer's hand-written pass over the text: the scan
    // lexer's own, token for token; where they could differ, or the pass declines, the scan
    // lexer lexes the text itself.
    {.id = "python-lexers",
     .language = "python",
     .role = fp::Role::lexer,
     .reference = "generated Python3MicroLexer",
     .serves = {"python-micro", "python3-cohesion"},
     .fast = [](const std::string& text) -> std::optional<fp::Outcome> {
       std::optional<std::vector<hl::LexedToken>> tokens;
       const fp::Outcome failed = fp::outcome_of([&] {
         tokens = hl::python::scan_tokens_from_full_lexer(text);
         return fp::Outcome();
       });
       if (!failed.empty()) return failed;
       if (!tokens) return std::nullopt;
       return vx_test::show(*tokens, true);
     },
     .by_reference = [](const std::string& text) {
       return fp::outcome_of([&] { return vx_test::show(hl::python::scan_lexer_tokens_of(text), true); });
     },
     .may_decline = true,
     // a bytes literal the full lexer leaves to a name and a string, a number glued to a word,
     // a string that runs unclosed to the end, a form feed in a bytes literal, names past ASCII
     // (which the pass leaves to the generated lexer); keywords and soft keywords as names
     .declined = {"x = b'\u00e9'\n", "x = 1e5if a else 2\n", "def f():\n    '''doc", "x = b'a\fb'\n",
                  "\u00e9t\u00e9 = None\nmatch x:\n    case 1:\n        pass\nre.match(a); case = 2; async for a in b: pass\n"},
     .taken = {
         "def f(a, *b, c=1, **d) -> int:\n    return a if b else c\n",
         "class C(B, metaclass=M):\n    @dec(1)\n    async def m(self):\n        await x\n",
         // numbers: digits and signs one character each, letters after them a name
         "x = 1 + 0x1F - 1_000 * 1.5e-3 / .5 + 1j + 0o17 + 0b10 + 1.real + 1E5\n", "x = 1if a else 2\n",
         // operators of several characters, ':=' and '->', signs no rule takes
         "if (n := len(a)) >= 10 and b != c or d <> e: x **= 2; y //= 3; z <<= 1; w @= v\n$ ? ! `\n",
         // strings of every prefix, over lines, in brackets over lines; comments and joined lines
         "s = r'\\d' + b'x' + rb\"y\" + f'{a}' + u'z' + '''a\nb''' + Rb'''c\n'''  # c\nt = (1,\n  2) \\\n  + 3\n",
         // keywords and soft keywords as names
         "x = None\nmatch x:\n    case 1:\n        pass\nre.match(a); case = 2; async for a in b: pass\n",
         // layout: tabs, an unclosed bracket given up at 'def', blank and comment lines, CRLF
         "if a:\n\tb = (1,\ndef g():\n\n  # c\n  return 2\r\n",
         "   x = 1\n",
         "",
     },
     .fixture_extensions = {".py"},
     .generated = {{.form = fp::Form::random_words,
                    .words = kFullLexerWords,
                    .count = 6000,
                    .seed = 74,
                    .least_taken_percent = 50,
                    .note = "the pieces the layout, string, number, name and operator rules turn on"}},
     .stop_at_first_difference = true,
     .files = {"python/python_measure_tokens.cpp", "python/python_measure_tokens.hpp"}},
    // The hand-written pass of the full lexer the measure scans read: the generated lexer's
    // tokens with its layout and keyword members (type, span, line, column, channel) and the
    // same uneven-dedent flag; words of other scripts outside strings and comments it leaves to
    // the generated lexer.
    {.id = "python-full-lexer",
     .language = "python",
     .role = fp::Role::lexer,
     .reference = "generated Python3Lexer with its layout and keyword members",
     .serves = {"python3-decision-scan", "python3-nested-complexity"},
     .fast = [](const std::string& text) -> std::optional<fp::Outcome> {
       std::optional<hl::python::FullLexing> lexing;
       const fp::Outcome failed = fp::outcome_of([&] {
         const hl::LenientInputStream chars(text);
         lexing = hl::python::hand_full_lexing(chars.text());
         return fp::Outcome();
       });
       if (!failed.empty()) return failed;
       if (!lexing) return std::nullopt;
       return full_lexing_outcome(*lexing);
     },
     .by_reference = [](const std::string& text) {
       return fp::outcome_of([&] { return full_lexing_outcome(hl::python::generated_full_lexing(text)); });
     },
     .may_decline = true,
     .declined = {"caf\u00e9 = 1\n", "\u00e9 = 1\n", "x = 1 \u2192 2\n"},
     .taken = {
         "",
         "x",
         "x = 1\n",
         "def f(a, b):\n    if a and b or not a:\n        return 1\n    return 0\n",
         // layout: blanks at the start, blank and comment lines, tabs, uneven dedents, form feeds
         "  x\n", "   ", "\t\n", "if a:\n\tb\n        c\nd\n", "if a:\n    b\n  c\n", "if a:\n  b\n\n  # c\n  d\n",
         "x\n\f  y\n", "x\r\ny\r\n", "x\ry\r", "if a:\n    b\r\n    c", "if a:\n    b\n    ", "\n\n\nx",
         "# only\n", "x # c\n", "x\n#c", "if a:\n    if b:\n        c\n", "x\\\n  y\n", "x \\  \r\n y", "\\", "x\\ y",
         // brackets over lines, a statement word giving them up, closers nothing opened
         "f(a,\n  b)\nc\n", "f(\ndef g():\n    pass\n", "f(\nasync def g(): pass\n", "f(\nasync for x in y: pass\n",
         "x = [\n1,\n]\n", ")\n(\nx\n", "a = {\n  'k': (1,\n 2)}\n", "f(\nnonlocal x\n", "f(\ncontinues x\n",
         // strings: every prefix, escapes, unclosed, triple-quoted closed, open, ending in quotes
         "'a' \"b\" r'c' R\"d\" u'e' U'f' f'g' F'h' rf'i' fR'j' Rf'k' fr'l' ur'm' uf'n' urf'o' rb'p' bR'q' Rb'r' B's'",
         "ub'x' bu'x' rr'x' ff'x' fu'x'", "'a\\'b' 'c\\\nd' 'e", "\"\"\"doc\"\"\" x", "'''a''''", "'''a\\'''b'''",
         "x = '''open", "x = '''open'", "x = '''open''", "x = '''open\\", "'''a''\\", "'''a\\''", "''''''", "'''",
         "\"\"\"a\nb\n\"\"\"\n", "b'\\xff' b'\f' b'\\\n' 'a\fb' b'''a\fb'''", "b'\x01\x7f' '\x0b'",
         // numbers glued to words and to each other
         "1 1_000 0 00 0_0 01 0x1F 0X_f 0o17 0b101 0b2 0x 0o8 1e5 1E+5 1e-5 1e 1.5 1. .5 1.e5 1.5e5 1j 1.5J 1.j 1e5j",
         "1_ 1__0 0_1 0_1j 1..2 1... x.y 1if 0else 1.__class__ 1_0.0_1e1_0j .e5 ..5",
         // operators, longest first, and characters no rule takes
         "a**=b//=c>>=d<<=e->f:=g!=h<>i@=j...k.l", "! $ ? ` \x01 \x0b",
         // soft keywords and hidden words
         "match x:\n    case 1:\n        pass\n    case _:\n        pass\n", "re.match(x)\nmatch = 1\ncase = 2\n",
         "match (x):\n  case [a, b] if a:\n    match y:\n      case 1: pass\n  case 2: pass\n",
         "def f(case, match): pass\n", "match x:\n    y = 1\n", "match:\n", "match x\n", "match x:", "match x: case",
         "async def f():\n    await g()\n    async for a in b: pass\n    async with c: pass\n",
         "await\nawaits\nasync\nasync x\n", "x = [a async for a in b]\n",
         // an unclosed bracket at the end, an open line at the end
         "f(", "if a:\n    f(", "x = 1  # no break",
         // words of other scripts in strings and comments are read
         "x = 'caf\u00e9'\n", "x = b'\u00e9'\n", "# \u2192\nx = 1\n", "\"\"\"\u00e9\"\"\"\n",
         // the fuzz driver's seeds
         "x = a if b and c else d\nwhile (p or\n  q):\n    try:\n        pass\n    except E as e:\n        raise\n",
         "if x:\n a",
     },
     .fixture_extensions = {".py"},
     .generated = {{.form = fp::Form::random_words,
                    .words = kFullLexerWords,
                    .count = 6000,
                    .seed = 73,
                    .least_taken_percent = 100,
                    .note = "the pieces the layout, string, number and keyword rules turn on"}},
     .stop_at_first_difference = true,
     .files = {"python/python_full_lexer.cpp", "python/python_full_lexer.hpp", "python/indentation_tokens.hpp",
               "python/keyword_tokens.hpp"}},
    // On text the grammar accepts, the scan counts what the tree holds: each else by the
    // statement it closes, each if by where it stands.
    fp::decision_count(
        {.id = "python-decision-scan",
         .language = "python",
         .reference = "Python3 measure grammar decisions",
         .serves = {"python3-decision-scan"},
         .pinned = {
             "if a:\n    x\nelif b:\n    y\nelse:\n    z\n",
             "for x in y:\n    if a:\n        b\nelse:\n    c\nwhile d:\n    pass\nelse:\n    e\n",
             "try:\n    x\nexcept A:\n    if a: b\n    else: c\nelse:\n    y\nfinally:\n    z\n",
             "if a:\n    if b:\n        pass\n    else:\n        pass\n    for c in d:\n        pass\n    else:\n        pass\nelse:\n"
             "    pass\n",
             "x = a if b else c\ny = [p for p in q if p if not r else s]\nreturn (a if b else\n        c)\n",
             "with a:\n    if b: pass\nelse_ = 1\nif c: pass\nelse: pass\n",
             "match x:\n    case 1 if y:\n        pass\n    case _:\n        if z: pass\n        else: raise E\n",
             "f = lambda a: a and b or c\nassert not d or e\nraise\n",
             "    def m(self):\n        if a:\n            return 1\n        else:\n            return 2\n",
             "class A:\n    def f(self):\n        while a: pass\n    x = {k: v for k, v in d.items() if k or v}\n",
         },
         .fixture_extensions = {".py"},
         .corpus_variable = "VX_PYTHON_CORPUS",
         .fixture_texts = measured_function_texts,
         .files = {"python/python_token_scan.cpp", "python/python_token_scan.hpp"}},
        "a.py", [](const std::string& text) {
          static const auto parser = hotspots_lumora::recommendations::make_cc_parser<
              gen::Python3Lexer, hl::python::Python3MeasureParser, hl::PythonComplexityCounter>(
              "python3-complexity-tree", [](gen::Python3Parser& p) { return p.mc_cabe_complexity_entry_point(); });
          return (*parser)("a.py", text);
        }),
    // One token pass over statements, headers and suites where they fit the grammar's.
    fp::nesting_scan(
        {.id = "python-nesting-scan",
         .language = "python",
         .reference = "Python3.g4 `mc_cabe_complexity_entry_point`",
         .serves = {"python3-nested-complexity"},
         .declined = {
            "else:\n    x\n",
            "elif a:\n    x\n",
            "if a: if b: c\n",
            "x = a if b\n",
            "if a:\n    x\nelse_ = 1\nelse:\n    y\n",
            "try:\n    x\ny = 1\n",
            "    x = 1\ny = 2\n",
            "x = $\n",
            "if a\n    x\n",
         },
         .taken = kConstructs,
         .generated = {{.form = fp::Form::custom,
                        .count = 600,
                        .make = generated_code,
                        .least_taken_percent = 100,
                        .note = "valid code of statements, headers and one-line suites, nested, at the top and indented"}},
         .agrees = read_as_valid_code,
         .files = {"python/python_token_scan.cpp", "python/python_token_scan.hpp"}},
        hl::python::nesting_in, python_nesting_tree(), ".py"),
    // The scan takes a run of tokens that each stand as a statement of their own into one node:
    // every other node is the rules' own (the same tokens in the same order, syntax errors and
    // second stage), and the walk reads the same functions, columns, parameters and cohesion.
    {.id = "python-scan-runs",
     .language = "python",
     .role = fp::Role::prediction,
     .reference = "Python3Micro.g4 `file_input`, a statement node for every such token",
     .serves = {"python-micro"},
     .fast = [](const std::string& text) -> std::optional<fp::Outcome> {
       return fp::outcome_of([&] { return scan_reading<gen::Python3MicroParser>(text); });
     },
     .by_reference = [](const std::string& text) {
       return fp::outcome_of([&] { return scan_reading<TokenByTokenParser>(text); });
     },
     .pinned = fp::joined(
         {
           table_text() + "def f(a, b=FREQ[1]):\n    return a\n" + table_text(),
           "",
           "\n",
           "x = 1\n",
           "x = 1",
           "   x = 1\n",
           "x = (1,\n  2,\n    3)\ny = [a for a in b]\n",
           "def f(a, b):\n    x = 1\n    if x:\n        return a\n    return b\n",
           "class A(B, metaclass=M):\n    X = 1\n    def run(self, x):\n        self.y = x\n    Y = 2\n",
           "def dump(obj, *, cls=None):\n    pass\nclass A:\n    def m(cls, self):\n        pass\n",
           "class A:\n    def __init__(self):\n        self.a = 1\n        self.b = 2\n    def get(self):\n        return self.a\n",
           "@decorate(1, 2)\ndef f(): return 1\nx = f()\n",
           "async def f(x):\n    await x\n    async for y in x:\n        pass\n",
           "x = 1\nasync def f(x):\n    return x\nclass A:\n    y = 2\n    async def g(self):\n        pass\n",
           "x = async\ny = async def\nasync\n",
           "if a:\n    x = 1\n    def f():\n        pass\n    y = 2\nelse:\n    z = 3\n",
           "try:\n    import a\nexcept ImportError:\n    a = None\n\n\nprint(a)\n",
           "def f(:\n    x = 1\ny = 2\n",
           "def f()\n    x = 1\ny = 2\n",
           "def\nx = 1\nclass\ny = 2\n",
           "def f(a, (b, c)):\n    pass\n",
           "x = (1,\n",
           "x = 1)\ny = ]\n",
           "def f():\n    x = {\n",
           "    x = 1\ny = 2\n  z = 3\n",
           "x = 1\n        y = 2\n    z = 3\n",
           "def f(): x = 1; y = 2\nz = f()\n",
           "class A: pass\nclass B(A): x = 1\n",
           "s = '''\ndef g():\n  pass\n'''\nt = \"def\"\n",
           "x = 1 \\\n  + 2\n# def f():\ny = 3\n",
           "match x:\n    case 1:\n        y = 2\n",
           "x = 1\r\ny = 2\r\n\f z = 3\n",
         },
         // The fuzz driver's seeds.
         {"x = a if b and c else d\nwhile (p or\n  q):\n    try:\n        pass\n    except E as e:\n        raise\n",
          "if x:\n a"}),
     .fixture_extensions = {".py"},
     .corpus_variable = "VX_PYTHON_CORPUS",
     .generated = {{.form = fp::Form::stitched,
                    .words = {"x = 1\n", "def f(a):\n", "    ", "        ", "return a\n", "class A:\n", "async ", "def ",
                              "class ", "(", ")", "[", "]", "{", "}", ":", ",", "'s'", "\"\"\"d\"\"\"", "# c\n", "\\\n",
                              "\n", "\n\n", "pass\n", "@dec\n", "self.x = 2\n", "def __init__(self):\n", "lambda y: y",
                              "if x:\n", "else:\n", "1, 2, 3"},
                    .count = 2000,
                    .seed = 73,
                    .note = "statements, definitions and brackets that start and stop runs"},
                   {.form = fp::Form::token_soup,
                    .words = {"def f(x):", "def", "class A:", "class", "async", "async def g():", "x", "=", "1,", "(",
                              ")", "[", "]", "{", "}", ":", "\n", "\n    ", "\n        ", "pass", "return", "'s'", "@d",
                              "\\\n"},
                    .count = 3000,
                    .note = "the words that end a run or begin one"}},
     .stop_at_first_difference = true},
    // The cohesion reading the function scan keeps from its own grammar's tree is the full
    // grammar's reading of the file: the same functions (lines, columns, bodies, the words the
    // full lexer hides left out) and fields.
    // (Texts the full grammar reads only through its recovery from a syntax error, which the
    // scan's own grammar need not meet, are not compared.)
    fp::kept_cohesion<hl::KeptCohesion<hl::PythonCohesionReadingTag>>(
    {.id = "python-kept-cohesion",
     .language = "python",
     .reference = "Python3.g4 `file_input` read by Python3CohesionPropertiesListener",
     .serves = {"python-micro", "python3-cohesion"},
     .pinned = {
         "class A:\n    def __init__(self):\n        self.x = await g()\n        def inner(): return 1\n"
         "    async def run(self):\n        async with self.s as t:\n            async for y in t:\n"
         "                await self.go(y)\n        return [await z async for z in self.x]\n"
         "    def __len__(self):\n        return 0\n",
         "def outer():\n    def a():\n        pass\n    def outer():\n        pass\n    def b():\n        pass\n"
         "@dec\ndef later(): return await(1)\nclass B:\n    def m(self): x = 1; return self.asyncfor\n",
         "def f(match, case):\n    match match:\n        case 1:\n            def g(): pass\n    x = {'a': (1,\n  2)}\n"
         "    s = \"\"\"\ndef not_one():\n\"\"\"\n    return s  # def later\n",
         // bodies with blank lines and strings holding line feeds, one-line bodies with blanks
         // after them, dunders, and a definition inside __init__ that cohesion records though the
         // scan reports it as part of __init__
         "class C:\n    def __init__(self):\n        self.a = 1\n        def helper():\n"
         "            return '''x\ny'''\n    def m(self):\n\n        s = '''\n  keep\n'''\n\n"
         "        return s  \n    def __eq__(self, o): return self.a\n"
         "    def short(self): return (1,\n        2)   \ndef top(): pass   \n",
     },
     .fixture_extensions = {".py"},
     .corpus_variable = "VX_PYTHON_CORPUS",
     .files = {"python/python_listeners.cpp", "python/python_listeners.hpp"}},
    "a.py", {.own = full_grammar_cohesion(), .compare_recovered = false}),
    // The full grammar's parser answers three choices between alternatives that match the same
    // operand by its first tokens, as the earlier alternative takes it: the trees of full-context
    // prediction, which settles them so, in the fast stage.
    fp::prediction(
        {.id = "python-measure-parser",
         .language = "python",
         .reference = "Python3.g4 `file_input` trees by full-context prediction",
         .serves = {"python3-nested-complexity", "python3-cohesion", "python3-parameter-scan"},
         .pinned = {
             "x = 1 if c else 2\n", "x = -a if c else b\n", "*a if c else b\n", "x = a < b if c else d\n",
             "x = not a if c else b\n", "x = lambda: a if c else b\n", "a if b else c if d else e\n",
             "x = (a if b else c), [d for d in e if d]\n", "x = *a, *a\n", "x = **d\n",
             "f(x)[0].y = a.b(c) if d else e\n",
             "for a, *b, **c in d:\n    del e, *f\n", "x = a + b * c ** -d if {k: v} else ()\n", "y := f(x)\n",
             "x = 'a' 'b' if c else ...\n", "x += a if c else b\n", "return a if c else b\n",
         },
         .files = {"python/python3_measure_parser.cpp", "python/python3_measure_parser.hpp"}},
        full_grammar_tree<hl::python::Python3MeasureParser>, full_grammar_tree<gen::Python3Parser, true>),
    // The table every reader of Python takes its words from, held to the generated lexer and the
    // grammar's rules.
    fp::word_table({.id = "python-words",
                    .language = "python",
                    .reference = "Python3.g4's tokens and the first tokens of the rules PythonComplexityCounter counts",
                    .serves = {"python3-decision-scan", "python3-nested-complexity"},
                    .files = {"python/python_words.hpp"}},
                   [] { return python_words(false); }, [] { return python_words(true); }),
},
{},
// Beside the sources every language has: the rule groups the full grammar's listeners switch on,
// and a tool that prints the lexers' identifier sets.
{.language = "python", .files = {"python/python3_rules.hpp", "python/tools/identifier_sets.cpp"}});

}  // namespace
