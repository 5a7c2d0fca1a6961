// The Go nesting parser's own predictions give the trees of the grammar's prediction engine,
// on the shapes the conditions can take and on random texts of the tokens that decide them.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "GoNestedComplexityLexer.h"
#include "GoNestedComplexityParser.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/go/go_nesting_parser.hpp"
#include "support/temp_dir.hpp"

namespace gen = hotspots_lumora::languages::generated;
namespace hl = hotspots_lumora::languages;

namespace hotspots_lumora::languages::go {
namespace {

using P = gen::GoNestedComplexityParser;

// The tree and whether the parse met a syntax error.
template <class Parser>
std::pair<std::string, bool> tree_of(const std::string& text, bool full_context) {
  ParseLock lock;
  LenientInputStream chars(text);
  gen::GoNestedComplexityLexer lexer(&chars);
  antlr4::CommonTokenStream tokens(&lexer);
  Parser parser(&tokens);
  lexer.removeErrorListeners();
  parser.removeErrorListeners();
  parser.template getInterpreter<antlr4::atn::ParserATNSimulator>()->setPredictionMode(
      full_context ? antlr4::atn::PredictionMode::LL : antlr4::atn::PredictionMode::SLL);
  std::string tree = parser.method()->toStringTree(&parser);
  return {tree, parser.getNumberOfSyntaxErrors() > 0};
}

// Whether the text parses without a syntax error.
bool expect_same_trees(const std::string& text) {
  SCOPED_TRACE(text);
  const auto expected = tree_of<P>(text, true);
  EXPECT_EQ(tree_of<GoNestingParser>(text, true), expected);
  // The fast stage's tree is the one used only when it meets no syntax error.
  if (!expected.second) EXPECT_EQ(tree_of<GoNestingParser>(text, false), expected);
  return !expected.second;
}

TEST(GoNestingParser, ShortcutDecisionsAreTheGrammarsDecisions) {
  const auto& atn = GoNestingParser(nullptr).getATN();
  const auto rule_and_alts = [&](std::size_t d) {
    const auto* state = atn.decisionToState.at(d);
    return std::make_pair(state->ruleIndex, state->transitions.size());
  };
  using S = GoNestingPredictions;
  using Decision = std::pair<std::size_t, std::size_t>;
  EXPECT_EQ(rule_and_alts(S::kExpression), Decision(P::RuleExpression, 3));
  EXPECT_EQ(rule_and_alts(S::kForHeaderLoop), Decision(P::RuleFor_loop_condition, 2));
  EXPECT_EQ(rule_and_alts(S::kForLastLiteral), Decision(P::RuleFor_loop_condition, 2));
  EXPECT_EQ(rule_and_alts(S::kConditionLoop), Decision(P::RuleSome_condition, 2));
  EXPECT_EQ(rule_and_alts(S::kConditionBlockLoop), Decision(P::RuleCondition_block, 2));
}

TEST(GoNestingParser, SameTreesAsThePredictionEngine) {
  for (const std::string text : {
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
       }) {
    expect_same_trees(text);
  }
  for (const char* name : {"billing.go", "scan.go", "clean.go"}) {
    expect_same_trees(vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/go/" + name));
  }
}

// Random texts of the tokens the decisions look at, most of them with their braces paired.
TEST(GoNestingParser, SameTreesOnRandomTexts) {
  const std::vector<std::string> words = {"if ", "switch ", "for ", "else ", "{", "}", "\n", "x ", "&& ", "{\n", "}\n", "{x} "};
  std::mt19937 random(40);
  int parsed = 0;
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
    parsed += expect_same_trees(text) ? 1 : 0;
  }
  // Most texts parse, so the predictions of the fast stage are what is compared.
  EXPECT_GT(parsed, 300);
}

}  // namespace
}  // namespace hotspots_lumora::languages::go
