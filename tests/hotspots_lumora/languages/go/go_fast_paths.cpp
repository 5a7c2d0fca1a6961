// The fast paths of go: what each stands in for and the texts it is held to.

#include <algorithm>
#include <optional>
#include <set>
#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "GoBaseListener.h"
#include "GoComplexityLexer.h"
#include "GoComplexityParser.h"
#include "GoLexer.h"
#include "GoMethodArgumentsBaseListener.h"
#include "GoMethodArgumentsLexer.h"
#include "GoMethodArgumentsParser.h"
#include "GoNestedComplexityLexer.h"
#include "GoNestedComplexityParser.h"
#include "GoParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/go/go_lexers.hpp"
#include "hotspots_lumora/languages/go/go_listeners.hpp"
#include "hotspots_lumora/languages/go/go_nesting_parser.hpp"
#include "hotspots_lumora/languages/go/go_words.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "support/fast_path_entries.hpp"
#include "support/fast_path_register.hpp"
#include "support/listener_results.hpp"
#include "support/word_tables.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace gen = hotspots_lumora::languages::generated;
namespace hl = hotspots_lumora::languages;

// The tree of the nesting grammar's `method` and whether the parse met a syntax error.
template <class Parser>
std::pair<std::string, bool> method_tree(const std::string& text, bool full_context) {
  hl::ParseLock lock;
  hl::LenientInputStream chars(text);
  gen::GoNestedComplexityLexer lexer(&chars);
  antlr4::CommonTokenStream tokens(&lexer);
  Parser parser(&tokens);
  lexer.removeErrorListeners();
  parser.removeErrorListeners();
  parser.template getInterpreter<antlr4::atn::ParserATNSimulator>()->setPredictionMode(
      full_context ? antlr4::atn::PredictionMode::LL : antlr4::atn::PredictionMode::SLL);
  std::string tree = vx_test::rule_tree(parser.method(), parser.getRuleNames(), {});
  return {tree, parser.getNumberOfSyntaxErrors() > 0};
}

// Random texts of the tokens the decisions look at, most of them with their braces paired.
std::vector<std::string> random_conditions() {
  const std::vector<std::string> words = {"if ", "switch ", "for ", "else ", "{", "}", "\n", "x ", "&& ", "{\n", "}\n", "{x} ",
                                          "çif ", "größefor ", "é", "x１if ", "１"};
  std::mt19937 random(40);
  std::vector<std::string> texts;
  for (int round = 0; round < 600; ++round) {
    std::string text;
    int open = 0;
    const int length = 4 + static_cast<int>(random() % 28);
    for (int k = 0; k < length; ++k) {
      const std::string& w = words[random() % words.size()];
      if (w[0] == '}' && open == 0 && random() % 4 != 0) continue;
      open += static_cast<int>(std::count(w.begin(), w.end(), '{') - std::count(w.begin(), w.end(), '}'));
      text += w;
    }
    for (; open > 0 && random() % 8 != 0; --open) text += "}\n";
    texts.push_back(std::move(text));
  }
  return texts;
}

// The arguments the extractor reads with the row's parser, or (`Passing` off) with one that
// reads every token of a body.
using GoArgumentsRowParser = hl::PredictingParser<gen::GoMethodArgumentsParser, hl::TypedClosureSimulator>;

template <bool Passing>
fp::Outcome arguments_read(const std::string& text) {
  using Parser = std::conditional_t<Passing, GoArgumentsRowParser,
                                    fp::ReadingEveryToken<GoArgumentsRowParser, gen::GoMethodArgumentsBaseListener>>;
  return fp::arguments_read<hl::GoArgumentsLexer, Parser, hl::arguments::GoMethodArgumentsExtractor>(
      text, [](gen::GoMethodArgumentsParser& p) { return p.singlefunctionscope(); }, "a.go");
}

// The functions the scan's listener finds with the row's parser, or (`Passing` off) with one
// that reads every token of a body: names, lines, columns and body texts.
template <bool Passing>
fp::Outcome functions_found(const std::string& text) {
  using Row = hl::PredictingParser<gen::GoParser, hl::TypedClosureSimulator>;
  using Parser = std::conditional_t<Passing, Row, fp::ReadingEveryToken<Row, gen::GoBaseListener>>;
  const auto parse = hl::parser_spec<hl::GoScanLexer, Parser, hl::GoFunctionListener>(
      [](gen::GoParser& p) { return p.translationunit(); });
  return hl::run_parse(
      parse,
      [](auto& listener) {
        fp::Outcome out;
        for (const auto& f : listener.getFunctions()) {
          out += f.name + " " + std::to_string(f.startLine) + "-" + std::to_string(f.endLine) + " " + f.body + "\n";
        }
        return out;
      },
      "a.go", text);
}

const fp::Registration go_fast_paths({
    // The hand-written lexers of the Go grammars, token for token.
    fp::lexer_twins<fp::TwinOf<hl::GoScanLexer, gen::GoLexer>,
                    fp::TwinOf<hl::GoArgumentsLexer, gen::GoMethodArgumentsLexer>,
                    fp::TwinOf<hl::GoMeasureComplexityLexer, gen::GoComplexityLexer>,
                    fp::TwinOf<hl::GoNestingLexer, gen::GoNestedComplexityLexer>>(
        {.id = "go-lexers",
         .language = "go",
         .reference = "generated Go lexers",
         .serves = {"go-functions", "go-cohesion", "go-method-arguments", "go-complexity", "go-nested-complexity"},
         .pinned = fp::joined({
            "",
            "package a\n\nfunc (r *T) M(a, b int) (int, error) {\n\tif x := f(); x > 0 && y || !z {\n\t\treturn 1, nil\n"
            "\t} else {\n\t\tfor i := range xs {\n\t\t\tswitch v := i.(type) {\n\t\t\tcase int:\n\t\t\t}\n\t\t}\n\t}\n}\n",
            // a func begins a declaration only at the start of its line (after a line feed)
            "func f\nfunc\n func\n\tfunc\r\nfunc\rfunc x.func func_ funcs Func 9func _func",
            // the empty interface and struct written without blanks, and near misses
            "interface{} struct{} interface {} struct {} interface{ } interfaces{} structs{} struct{}{} interface{}}",
            "map[string]interface{}{\"a\": struct{}{}} chan struct{} x.interface{} _struct{} interface struct",
            // keywords against names
            "var const type for if else switch case return vars consts types fori iff elses switchx cases returns",
            "If FOR Var x.if if.x _if if_ if9 9if default go select range defer chan map goto",
            // the scan's and the argument grammar's own literals and keywords
            "a, b = c == d != e; x ...*pkg.T, y ..... .. . a.b.c *p **q ,, ==",
            "struct interface struct{} interface{} structs interfaces Struct x.struct struct.x",
            "var (\n\ta, b = 1, 2\n\tc = f(x)\n)\nconst k int = 3\nfunc f(a ...int, b *T, c pkg.U, d []map[K]V) {}\n",
            // operators, digits, the characters no rule reads
            "x := 1; a&&b||c & d | e :: := :=: && || &&& ||| 0x1F 1_000 3.14 007 1e9 a1 1a",
            "<-chan !x ^y %z @a #b $c ~d ?e \\f ,g .h ;i =j +k -l *m",
            // double-quoted strings: escapes, a quote an escape could take, unterminated, line breaks
            R"("a\"b" x)", R"("\\" x ")", R"("\" ; )", "\"\\\"\n\" x", R"("" "" x)", "\"abc\n\"", "\"\\", "\"",
            R"("a\b\"c\\")", R"("\\\\\")", R"("\'" x)", "\"{\" \"}\" \"if a && b\"",
            // runes, and a quote, any one character and a quote (dropped where no rune is as long)
            "'a' 'ab' '' ' '\\'' '\\n' '\\\\' '\\\n' 'a\nb' '{' '}' 'it''s' '\\x00' '\\u00e9'",
            "'\n' '\r' '\\' x ' '\t' '\\'x '\'' '", "'a\\", "'", "''", "'\\", "x'{'y", "'\xC3\xA9' '\xE2\x82\xAC'",
            // raw strings over lines, unclosed ones
            "`a */*\n{ // }\n\"` /* b */ x", "`{\nx", "``", "```", "`\\` `'` `\"` x", "`\r\n` `a`b`c` `",
            // comments
            "/* a\n { */ x /*/ y */ /* no end", "// c {\nb(); // d\r\ne", "/**/ /*/ /* a /* b */ c */", "a / b /= c", "/", "/*",
            "// a\n/* b\n*/func f\n", "/* x */func g",
            // blanks and line ends
            "\r\r\n\n\r x \f y", "\t \t f\t(x) {\n\t}\n\n", "if x {\r\n}\r", "if a {\n\tb()\n}\n",
            // non-ASCII and broken UTF-8
            "func caf\xC3\xA9() { s := \"\xE2\x82\xAC\" }", "x \xFF\xFE func \xED\xA0\x80 ; \xC3\xA9if \xF0\x9F\x98\x80",
            "\xEF\xBB\xBF" "func main() {}",
            // letters beyond ASCII in names, at their start and after a keyword's letters, and
            // the characters beside them that are none: x sign, arrow, no-break space, byte-order mark
            "func berechneGröße(a, b int) int { if a > b { return a }; return b }", "func 计算() { çif(x); größefor := 1 }",
            "éfunc ifé funcé structé{} interfaceé{} é.func δ1 _é ªµº À×Ö÷ø a×b x→y a\u00A0b c\uFEFFd",
            "\xC2\xA0" "func \xEF\xBB\xBF" "f() { ſ∀x Ａ０ 𝐀x \xF3\xA0\x80\x81 \xF4\x8F\xBF\xBF }",
            // what continues a name beyond its first character (fullwidth digits among them), and
            // begins none
            "func wert１(n１if int) { x１for := １; a‿b; ‿a; l·l; a\uFF1Ab; a\uFE0F }",
         }, fp::runaway_nesting_texts("f(x) [y] {z} \"{\" '{' `(` ")),
         .fixture_extensions = {".go"},
         .corpus_variable = "VX_GO_CORPUS",
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            "\"", "\"", "'", "'", "`", "`", "\\", "\\", "/", "/", "*", "/*", "*/", "//", "\n", "\n", "\r", "\r\n",
                            " ", "\t", "func", "func", "interface", "struct", "{}", "{", "}", "(", ")", "[", "]", ":", "=", ":=",
                            "&", "&&", "|", "||", "var", "const", "type", "for", "if", "else", "switch", "case", "return", "a", "x",
                            "_", "0", "9", ".", ".", "...", ",", "*", "struct", "interface", "\xC3\xA9", "\xFF", "名", "\xEF\xBB\xBF", "δ", "größe",
                            "×", "\u2192", "\u00A0", "\uFEFF", "１", "‿",
                        },
                        .count = 20000,
                        .seed = 20261231,
                        .note = "quotes, runes, raw strings, comments, func at line starts, keywords, the grammars' literals and wide letters"}},
         .files = {"go/go_lexers.hpp", "go/go_lexers.cpp"}}),
    // The scan grammar passes over a body's tokens to its pairing brace in the fast stage: the
    // functions of a parse that reads every token.
    fp::outcomes(
    {.id = "go-scan-bodies",
     .language = "go",
     .reference = "Go.g4 `translationunit` read token by token",
     .serves = {"go-functions", "go-cohesion"},
     .pinned = {
         "", "package a\n\nfunc f(a int) {\n\tif a { b() } else { for { } }\n}\n\nfunc (r *T) g() { }\n",
         "func f() {\n\tx := func() { y() }\n\t{ z() }\n}\n", "func f() {", "func f() { {", "func f() } {",
         "func f() { } }\nfunc g() { }\n", "func f() {}}{\nfunc g() {}\n", "var x = 1\nfunc f() { var y = 2 }\n",
         "func f() interface{ M() } { return struct{ a int }{1} }\n",
         // blocks outside functions: values, fields, a function literal among values, unclosed
         "var t = []T{{1, 2}, {3}}\nfunc f() {}\n", "type S struct {\n\ta int\n\tb struct{ c int }\n}\nfunc (s S) m() {}\n",
         "var h = map[string]func(){\"a\": func() { x() }}\nfunc g() {}\n", "var u = []int{1, 2\nfunc h() {}\n",
         "var v = T{\nfunc i() {}\n}\nfunc j() {}\n", "}{\nfunc k() {}\n",
     },
     .fixture_extensions = {".go"},
     .corpus_variable = "VX_GO_CORPUS",
     .generated = {{.form = fp::Form::nesting_soup,
                    .words = {"func", "f", "(", ")", "{", "}", "a", "int", "\n", "\nfunc", "var", "x", "=", "struct",
                              "interface", "{}", "if"},
                    .count = 1500,
                    .seed = 20260324,
                    .around = {{"package a\n\nfunc f(a int) ", "\n"}},
                    .note = "bodies whose braces pair, alone and after a signature"},
                   {.form = fp::Form::token_soup,
                    .words = {"func", "f", "(", ")", "{", "}", "a", "\n", "\nfunc"},
                    .count = 1000,
                    .seed = 20260325,
                    .note = "declarations and braces, paired or not"}}},
     fp::Role::prediction, functions_found<true>, functions_found<false>),
    // The argument grammar passes over a body's tokens to its pairing brace in the fast stage:
    // the arguments of a parse that reads every token.
    fp::outcomes(
    {.id = "go-argument-bodies",
     .language = "go",
     .reference = "GoMethodArguments.g4 `singlefunctionscope` read token by token",
     .serves = {"go-method-arguments"},
     .pinned = {
         "", "func f(a, b int, c *Foo) {\n\tif a { b() } else { for { } }\n}\n",
         "func (r *T) M(f func(x int) bool, d ...string) (int, error) { return g(func() { h() }) }",
         "func f(a int) {", "func f(a int) { {", "func f(a int) } {", "func f(a int) { } }", "func f(a int) {}}{",
         "func f[T any](a T, m map[string]struct{}) interface{ M() } { x := struct{ a int }{1}; _ = x }",
     },
     .fixture_extensions = {".go"},
     .corpus_variable = "VX_GO_CORPUS",
     .generated = {{.form = fp::Form::nesting_soup,
                    .words = {"func", "f", "(", ")", "{", "}", "a", "int", ",", "*T", "...", "[", "]", "struct", "interface",
                              "{}", "if", "x", "\n", "return"},
                    .count = 1500,
                    .seed = 20260321,
                    .around = {{"func f(a int, b string) ", "\n"}},
                    .note = "bodies whose braces pair, alone and after a signature"},
                   {.form = fp::Form::token_soup,
                    .words = {"func", "f", "(", ")", "{", "}", "a", "int", ",", "*T", "\n"},
                    .count = 1000,
                    .seed = 20260322,
                    .note = "signatures and braces, paired or not"}}},
     fp::Role::prediction, arguments_read<true>, arguments_read<false>),
    // Every decision of the complexity grammar is one token, so the row counts the decision
    // tokens of the twin of its lexer in one pass (a text without a decision word unlexed):
    // the grammar's count on every text.
    fp::decision_count(
        {.id = "go-decision-tokens",
         .language = "go",
         .reference = "GoComplexity.g4 `method`",
         .serves = {"go-complexity"},
         .pinned = {
             "", "if", "if a && b || c {\n} else if d {\n} else {\n}\n",
             "for i := 0; i < n; i++ {\n\tswitch x {\n\tcase 1, 2:\n\tdefault:\n\t}\n}\n",
             "select {\ncase v := <-ch:\n\tx(v)\n}\n", "a & b | c &&& d ||| e &^ f",
             // decision words inside names, strings, runes and comments
             "iff elsewhere format cases forEach x.if _for if_ If FOR Case", "s := \"if a && b\" // for c || d\n/* else */ t := 'x'",
             "çif a && b { } größefor x { } iféx caseä: éelse if×a→for\u00A0case",
             "x１if a && b { } n１for x { } １if c { }",
             "r := `for\nif && case` + \"\\\"if\\\"\"", "'&' '|' \"&&\" '\\'' if", "/* open if && ", "\"never closed if",
             // brackets left open and runaway
             "if a { for {", "}}} if ((((", std::string(2000, '(') + "if",
         },
         .fixture_extensions = {".go"},
         .corpus_variable = "VX_GO_CORPUS",
         .generated = {{.form = fp::Form::token_soup,
                        .words = {"if", "for", "else", "case", "switch", "&&", "||", "&", "|", "(", ")", "{", "}", "x",
                                  "x.if", "\"", "\"if\"", "`", "`for`", "'", "'&'", "//", "/*", "*/", "\n", "\\", "iffy",
                                  "1if", "\xC3\xA9", "δ", "×", "\u2192", "\u00A0", "\uFEFF"},
                        .count = 2000,
                        .seed = 20260315,
                        .note = "decision words among strings, raw strings, runes and comments, opened and left open"}},
         .files = {"go/go_registration.cpp"}},
        "a.go", [](const std::string& text) {
          static const auto grammar =
              hotspots_lumora::recommendations::cc_parser_for<gen::GoComplexityLexer, gen::GoComplexityParser,
                                                              hl::GoComplexityCounter>("go-complexity-grammar");
          return (*grammar)("a.go", text);
        }),
    // The nesting parser's own predictions: the trees of the grammar's prediction engine, through the
    // full-context parse, and through the fast stage wherever the text parses.
    {.id = "go-nesting-prediction",
     .language = "go",
     .role = fp::Role::prediction,
     .reference = "GoNestedComplexity.g4 `method` trees",
     .serves = {"go-nested-complexity"},
     .fast = [](const std::string& text) -> std::optional<fp::Outcome> {
       return fp::outcome_of([&] {
         const auto [tree, failed] = method_tree<hl::go::GoNestingParser>(text, true);
         return tree + (failed ? " (syntax error)" : "\n" + method_tree<hl::go::GoNestingParser>(text, false).first);
       });
     },
     .by_reference = [](const std::string& text) {
       return fp::outcome_of([&] {
         const auto [tree, failed] = method_tree<gen::GoNestedComplexityParser>(text, true);
         return tree + (failed ? " (syntax error)" : "\n" + tree);
       });
     },
     .pinned = {
        "",
        "func f() {\n\tif n > 0 {\n\t\ta()\n\t} else if n < 0 {\n\t\tb()\n\t} else {\n\t\tc()\n\t}\n}\n",
        "if n > 0 { return }\n",
        "if n > 0 { return }\nfor i := 0; i < n && ok; i++ {\n\tx()\n}\n",
        "if done { f() } else {\n\tg()\n}\n",
        "for {\n\tif a { break }\n}\nfor {\n\tx()\n}\n",
        "for _, v := range []int{1, 2} {\n\tx(v)\n}\n",
        "for _, v := range []int{\n\t1, 2} {\n\tif v {\n\t\tx()\n\t}\n}\n",
        "switch {\ncase a:\n\tif b {\n\t\tx()\n\t}\n}\n",
        "switch {\ncase a:\n\tx()\n}\nif ok && done {\n\ty()\n}\n",
        "switch {\ncase a:\n\tif b {\n\t\tx()\n\t}\n}\nswitch {\ncase c:\n\tif d {\n\t\ty()\n\t}\n}\n",
        "if ok := func() bool {\n\treturn true\n}(); ok {\n\tx()\n}\n",
        // A surplus closing brace taken into a condition that a later body completes.
        "if n > 0 { f() } }\nif done {\n\tx()\n}\n",
        "switch {\ncase a:\n\tif b {\n\t\tx()\n\t}\n\tif n > 0 { f() } }\nif done {\n\ty()\n}\n",
        "go func() {\n\tif b {\n\t\tx()\n\t}\n}()\n",
        "if a {\n\tfor x } y {\n\t\tz()\n\t}\n}\n",
        // Composite literals on one line in a for header, before the body's brace or more of it.
        "for _, s := range []string{\"a\", \"b\"} {\n\tif a {\n\t\tg(s)\n\t}\n}\n",
        "for _, s := range map[string][]int{\"a\": {1}}[k] {\n\tg(s)\n}\n",
        "for x { f() }\nif a {\n\tg()\n}\n",
        "for x := range T{a} { f() }\n",
        // A tagless switch followed by an if: the switch's braces are a plain block.
        "switch {\ncase b:\n\tif c {\n\t\tx()\n\t}\n}\nif b {\n\tw()\n}\n",
        "if x == (T{1}) {\n\ty()\n}\nswitch {\n}\n",
        "func f() {\n{\n",
        "}\nif a {\n}\n",
     },
     .fixture_extensions = {".go"},
     .generated = {{.form = fp::Form::custom,
                    .count = 600,
                    .make = random_conditions,
                    .note = "the tokens the decisions look at, most texts with their braces paired"}},
     .files = {"go/go_nesting_parser.hpp", "go/go_nesting_parser.cpp"}},
    // The words every reader takes from the table: the keywords, decisions, nesting words and
    // brackets as the generated lexers read them, and the sets as the grammars' rules name them.
    fp::word_table(
        {.id = "go-words",
         .language = "go",
         .reference = "the keywords and brackets of GoSharedRulesLexer.g4, GoComplexity.g4 `complexity`, "
                      "GoNestedComplexity.g4 `complexity`",
         .serves = {"go-functions", "go-method-arguments", "go-complexity", "go-nested-complexity"},
         .files = {"go/go_words.hpp"}},
        [] {
          return std::vector<fp::TableWords>{
              fp::table_words<gen::GoLexer>("scan keywords", hl::go::kScanLexerKeywords<gen::GoLexer>),
              fp::table_words<gen::GoMethodArgumentsLexer>("argument keywords",
                                                           hl::go::kKeywords<gen::GoMethodArgumentsLexer>),
              fp::table_words<gen::GoComplexityLexer>("complexity keywords", hl::go::kKeywords<gen::GoComplexityLexer>),
              fp::table_words<gen::GoNestedComplexityLexer>("nesting keywords",
                                                            hl::go::kKeywords<gen::GoNestedComplexityLexer>),
              fp::table_words<gen::GoComplexityLexer>("decisions", hl::go::kDecisions<gen::GoComplexityLexer>),
              fp::table_words<gen::GoLexer>("brackets", hl::go::kBrackets<gen::GoLexer>),
              fp::table_words<gen::GoNestedComplexityLexer>("nesting brackets", hl::go::kBrackets<gen::GoNestedComplexityLexer>),
          };
        },
        [] {
          using CP = gen::GoComplexityParser;
          using NP = gen::GoNestedComplexityParser;
          static const CP complexity(nullptr);
          static const NP nesting(nullptr);
          std::set<std::size_t> nesting_words = fp::types_of(hl::go::kConditionWords<NP>);
          nesting_words.insert({hl::go::kLoopWord<NP>.second, hl::go::kElseWord<NP>.second});
          return std::vector<fp::TableSet>{
              {"decisions", &complexity.getVocabulary(), fp::types_of(hl::go::kDecisions<CP>),
               fp::rule_tokens(complexity.getATN(), {CP::RuleComplexity}, true)},
              {"nesting words", &nesting.getVocabulary(), nesting_words,
               fp::first_tokens_of(nesting.getATN(), NP::RuleComplexity)},
              {"condition words", &nesting.getVocabulary(), fp::types_of(hl::go::kConditionWords<NP>),
               fp::first_tokens_of_callers(nesting.getATN(), NP::RuleSome_condition)},
          };
        }),
});

}  // namespace
