// The Visual Basic nesting parse with its construct choices predicted from
// tables of the whole text: the same trees as the generated parser's two-stage
// parse, on balanced and unbalanced texts, without the full-context stage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VisualBasicNestedComplexityLexer.h"
#include "VisualBasicNestedComplexityParser.h"
#include "hotspots_lumora/languages/visualbasic/visualbasic_nesting_parser.hpp"
#include "support/predicted_trees.hpp"

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

template <class Parser>
vx_test::TwoStageTree tree_of(const std::string &text) {
  return vx_test::two_stage_tree<gen::VisualBasicNestedComplexityLexer, Parser>(
      text, [](auto &p) { return p.method(); }, {"expression", "anything", "if_condition_expr"});
}

void expect_grammars_tree(const std::string &text) {
  const vx_test::TwoStageTree predicted = tree_of<hl::VisualBasicNestingParser>(text);
  EXPECT_EQ(predicted.tree, tree_of<gen::VisualBasicNestedComplexityParser>(text).tree) << text;
  EXPECT_FALSE(predicted.full_pass) << text;
}

TEST(VisualBasicNestingPrediction, GivesTheGrammarsTrees) {
  const std::vector<std::string> texts = {
      "",
      "x = 1\n",
      "If a AndAlso b Then\n  For i = 0 To n\n    x = i\n  Next\nEnd If\n",
      // Single-line Ifs beside block ones, inside and after them.
      "If a Then x = 1\nIf b Then\n  If c Then y = 2 Else y = 3\nEnd If\n",
      "If a Then\n  If b Then\n    y()\n  End If\n  If c Then z()\nElseIf d Or "
      "e Then\n  w()\nElse\n  v()\nEnd If\n",
      // Every loop, Select Case, and Do with either closer.
      "While a\n  Do\n    x()\n  Loop Until b\n  Do\n    y()\n  Loop While "
      "c\nEnd While\n",
      "Do While a\n  Do Until b\n    x()\n  Loop\nLoop\n",
      "For Each x In xs\n  Select Case x\n    Case 1\n      For i = 1 To 2 "
      "Step 1\n      Next\n  End Select\nNext\n",
      // Closers missing (while typing), at the end or in the middle; crossing
      // and surplus closers.
      "Function F()\n  For i = 0 To n\n    If a Then\n      x = i\n  Next\n",
      "For Each a In b\n  While c\n    x()\n  End While\n  If d Then\n    "
      "y()\n",
      "While a\n  For Each b In c\n    x()\nEnd While\nNext\n",
      "End If\nNext\nx\nEnd While\nLoop\n",
      "Do\n  x()\nLoop\nWhile a\nIf a Then x = 1",
      // Conditions across lines, Ifs without a line after Then, For heads
      // without To.
      "If a _\n  And b Then\n  x()\nEnd If\n",
      "If a Then",
      "If Then x\nEnd If\n",
      "For x\nNext\nFor To\nNext\nFor i = 1 To\nNext\n",
      "ElseIf a Then\nElseIf\n",
  };
  for (const auto &text : texts) expect_grammars_tree(text);
}

// Token soups of the words that decide nesting.
TEST(VisualBasicNestingPrediction, GivesTheGrammarsTreesOnTokenSoups) {
  const std::vector<std::string> words = {"If",         "Then", "Else",     "ElseIf",   "End If", "While",
                                          "End While",  "Do",   "Do While", "Do Until", "Loop",   "Loop While",
                                          "Loop Until", "For",  "Each",     "To",       "Next",   "Select Case",
                                          "End Select", "And",  "x",        "x",        "\n",     "\n"};
  for (const auto &text : vx_test::token_soups(words, 400)) {
    expect_grammars_tree(text);
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace
