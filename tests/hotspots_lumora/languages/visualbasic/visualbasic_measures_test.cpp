// The Visual Basic complexity and nesting measures: the decisions each construct counts, and
// the blocks and conditions of the nesting grammar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VisualBasicNestedComplexityLexer.h"
#include "VisualBasicNestedComplexityParser.h"
#include "hotspots_lumora/languages/visualbasic/visualbasic_nesting_scan.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "support/nesting_cases.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace hc = hotspots_lumora::recommendations::complexity;
namespace gen = hotspots_lumora::languages::generated;

namespace {

int decisions(const std::string& text) {
  const auto parser = hr::complexity_parser_for(".vb");
  EXPECT_NE(parser, nullptr);
  return (*parser)("a.vb", text);
}

TEST(VisualBasicComplexity, DecisionsOfEachConstruct) {
  const std::vector<std::pair<const char*, int>> cases = {
      // Case lines count nothing; the Else of Case Else counts as any Else does.
      {"Select Case x\n  Case 1\n    a()\n  Case 2, 3\n    b()\nEnd Select\n", 1},
      {"Select Case x\n  Case 1\n    a()\n  Case Else\n    b()\nEnd Select\n", 2},
      {"If a Then\n  b()\nElse\n  c()\nEnd If\n", 2},
      {"If a Then b Else c\n", 2},
      {"x = a AndAlso b", 1},
      {"x = a And b Or c OrElse d", 3},
      // Each ElseIf is a branch of its own, as If and Else are; Else If is an Else and an If.
      {"If a Then\nElseIf b Then\nEnd If\n", 2},
      {"If s > 90 Then\n  Return \"A\"\nElseIf s > 80 Then\n  Return \"B\"\nElse\n  Return \"F\"\nEnd If\n", 3},
      {"If a Then\nElse If b Then\nEnd If\nEnd If\n", 3},
      {"If a Then\nELSEIF b AndAlso c Then\nelseif d Then\nEnd If\n", 4},
      // An escaped name is no keyword, nor is a keyword that names a member after a '.'.
      {"[If] = [Else] And [For]", 1},
      {"Case UserDefinedOperator.Or\n  x = ExpressionType.And\n  y = a.If Or b.For", 1},
      // End If and End While count nothing.
      {"End If\nEnd While\n", 0},
      {"While x\n  y()\nEnd While\n", 1},
      // Do While and Do Until are tokens of their own and count nothing; Loop Until counts.
      {"Do While x\n  y()\nLoop\n", 0},
      {"Do Until x\n  y()\nLoop\n", 0},
      {"Do\n  y()\nLoop Until x\n", 1},
      {"Do\n  y()\nLoop While x\n", 0},
      {"For i = 1 To 10 Step 2\nNext\nFor Each x In xs\nNext\n", 2},
      // Keywords in comments and strings are no decisions.
      {"' If a And b Then\ns = \"If a Or b\"\n", 0},
      // Nor in an XML literal's text; those of its embedded expressions count as code does.
      {"x = <a>If b And c Or d\n  Select Case e</a>\n", 0},
      {"x = <a k=<%= If(b, 1, 2) %>>If And <%= c OrElse d %><b/></a> Or e\n", 3},
      {"x = a <b And c\ny = <b>If</b>.<child>\n", 1},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(decisions(text), expected) << text;
  EXPECT_FALSE(hr::has_complexity_in_global_scope(".vb"));
}

vx_test::MeasuredNesting nesting_of(const std::string& text) {
  return vx_test::measure_nesting<gen::VisualBasicNestedComplexityLexer, gen::VisualBasicNestedComplexityParser,
                                  hl::VisualBasicNestedComplexityCounter>("a.vb", text);
}

TEST(VisualBasicNesting, BlocksAndConditions) {
  struct Case {
    const char* text;
    std::vector<vx_test::ExpectedBlock> blocks;
    std::vector<vx_test::ExpectedConditional> conditionals;
  };
  const std::vector<Case> cases = {
      {"x = 1\ny = 2\n", {}, {}},
      {"If a AndAlso b Or c Then\n  x = 1\nEnd If\n", {{1, 1, 3}}, {{1, 1, 2}}},
      // A single-line If, with or without its Else, is one construct of its line.
      {"If a Then x = 1\n", {{1, 1, 1}}, {}},
      {"If a And b Then x = 1 Else x = 2\n", {{1, 1, 1}}, {{1, 1, 1}}},
      // ElseIf and Else stay inside the one If block; an ElseIf condition is read like the If's.
      {"If a Then\n  x()\nElseIf b And c Then\n  y()\nElse\n  z()\nEnd If\n", {{1, 1, 7}}, {{3, 3, 1}}},
      {"If a Or b Then\n  x()\nElseIf c AndAlso d OrElse e Then\n  If f Then\n    y()\n  End If\nEnd If\n",
       {{1, 1, 7}, {2, 4, 3}}, {{1, 1, 1}, {3, 3, 2}}},
      {"For Each x In xs\n  If a Then\n    While b\n      c()\n    End While\n  End If\nNext\n",
       {{1, 1, 7}, {2, 2, 5}, {3, 3, 3}}, {}},
      // Operators of loop conditions are not counted.
      {"While a And b\n  x()\nEnd While\n", {{1, 1, 3}}, {}},
      {"Do\n  x()\nLoop Until a Or b\n", {{1, 1, 3}}, {}},
      {"For i = 0 To n\n  Select Case i\n    Case 1\n      x()\n  End Select\nNext\n", {{1, 1, 6}, {2, 2, 4}}, {}},
      // Openers without closers are plain tokens; so is a last line without a line end.
      {"Do\n  x()\nLoop\nWhile a\nIf a Then x = 1", {}, {}},
      // An XML literal's text opens and closes nothing; its embedded expressions are code.
      {"If a Then\n  x = <a>\n    End If\n    While b\n  </a>\nEnd If\n", {{1, 1, 6}}, {}},
      {"If f(<a><%= b And c %>If</a>) Then\n  x()\nEnd If\n", {{1, 1, 3}}, {{1, 1, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    vx_test::expect_nesting(nesting_of(c.text), c.blocks, c.conditionals);
  }
}

// The two measures share one lexing of a text, whichever asks first, and the tokens kept for
// one text answer no other.
TEST(VisualBasicMeasures, ComplexityAndNestingShareOneLexing) {
  const auto nesting = hc::nested_complexity_parser_for(".vb");
  ASSERT_NE(nesting, nullptr);
  const std::string loop_in_if = "If a Then\n  For Each x In xs\n    y()\n  Next\nEnd If\n";
  const std::string flat = "x = a Or b\n";
  EXPECT_EQ((*nesting)("a.vb", loop_in_if).nested_complexity, "2");
  EXPECT_EQ(decisions(loop_in_if), 2);
  EXPECT_EQ(decisions(loop_in_if), 2);
  EXPECT_EQ((*nesting)("a.vb", loop_in_if).nested_complexity, "2");
  // Kept for the nesting measure of the first text while the second is measured.
  EXPECT_EQ(decisions(loop_in_if), 2);
  EXPECT_EQ(decisions(flat), 1);
  EXPECT_EQ((*nesting)("a.vb", loop_in_if).nested_complexity, "2");
}

TEST(VisualBasicNesting, TheTableRowMeasuresAFunction) {
  const auto parser = hc::nested_complexity_parser_for(".vb");
  ASSERT_NE(parser, nullptr);
  const auto r = (*parser)("a.vb", "If a Then\n  For Each x In xs\n    y()\n  Next\nEnd If\n");
  EXPECT_EQ(r.nested_complexity, "2");
}

}  // namespace
