// The fast paths of go: what each stands in for and the texts it is held to.

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "GoNestedComplexityLexer.h"
#include "GoNestedComplexityParser.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/go/go_nesting_parser.hpp"
#include "support/fast_path_register.hpp"
#include "support/listener_results.hpp"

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
  const std::vector<std::string> words = {"if ", "switch ", "for ", "else ", "{", "}", "\n", "x ", "&& ", "{\n", "}\n", "{x} "};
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

const fp::Registration go_fast_paths({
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
                    .note = "the tokens the decisions look at, most texts with their braces paired"}}},
},
// Served by their grammars alone. The function scan and the cohesion measure read the generated
// lexer's own tokens (handed on in the compact form, which kept_lexing_test.cpp holds to the
// lexer's) and the generated parser: no hand-written lexer stands in front of them, and what
// the lexers give is held by go_lexers_test.cpp's expected tokens.
{{"go-complexity", "go"}, {"go-method-arguments", "go"}, {"go-functions", "go"}, {"go-cohesion", "go"}});

}  // namespace
