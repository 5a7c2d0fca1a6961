// The one-pass Visual Basic nesting scan against the nesting grammar's own parse: the same
// blocks, lines and conditionals on hand-made texts, the Visual Basic fixtures and texts
// stitched from fragments where constructs, conditions, bodies and closers start and stop; the
// grammar's parse wherever the scan declines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hotspots_lumora/languages/visualbasic/visualbasic_nesting_scan.hpp"
#include "support/nesting_scan_agreement.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

const vx_test::NestingScanUnderTest& visualbasic() {
  static const vx_test::NestingScanUnderTest scan{
      hl::scan_visualbasic_nesting_text, hl::visualbasic_nesting_grammar_parser("visualbasic-nested-complexity-grammar"),
      ".vb"};
  return scan;
}

class VisualBasicNestingScanAgrees : public ::testing::TestWithParam<std::string> {};

TEST_P(VisualBasicNestingScanAgrees, WithTheGrammarsParse) {
  EXPECT_TRUE(visualbasic().expect_scan_agrees(GetParam())) << "declined: " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(
    Snippets, VisualBasicNestingScanAgrees,
    ::testing::Values(
        "", "x = 1\n", "Function F() As Integer\n  Return 0\nEnd Function\n",
        "If a AndAlso b Then\n  For i = 0 To n\n    x = i\n  Next\nEnd If\n",
        // single-line Ifs beside block ones, inside and after them; an If with nothing after Then
        "If a Then x = 1\nIf b Then\n  If c Or d Then y = 2 Else y = 3\nEnd If\n", "If a Then", "If a Then x",
        "If Then x\nEnd If\n",
        // ElseIf lines: their operators a conditional of their own, inside an If or not
        "If a Then\n  If b Then\n    y()\n  End If\n  If c Then z()\nElseIf d Or e Then\n  w()\nElse\n  v()\nEnd If\n",
        "If a And b Then\n  x()\nElseIf c OrElse d AndAlso e Then\n  y()\nElseIf f Then\nEnd If\n",
        "ElseIf a Or b Then\nElseIf\n", "While a\n  ElseIf b And c Then\nEnd While\n",
        // every loop and Select Case, Do with either closer
        "While a And b\n  Do\n    x()\n  Loop Until b\n  Do\n    y()\n  Loop While c\nEnd While\n",
        "Do While a\n  Do Until b\n    x()\n  Loop\nLoop\n",
        "For Each x In xs\n  Select Case x\n    Case 1\n      For i = 1 To 2 Step 1\n      Next\n  End Select\nNext\n",
        "Do\n  x()\nLoop\nWhile a\nIf a Then x = 1",
        // closers missing while typing, crossing and surplus closers
        "Function F()\n  For i = 0 To n\n    If a Then\n      x = i\n  Next\n",
        "For Each a In b\n  While c\n    x()\n  End While\n  If d Then\n    y()\n",
        "While a\n  For Each b In c\n    x()\nEnd While\nNext\n", "End If\nNext\nx\nEnd While\nLoop\n",
        // conditions across lines, For heads without To, keywords named after a dot
        "If a _\n  And b Then\n  x()\nEnd If\n", "For x\nNext\nFor To\nNext\nFor i = 1 To\nNext\n",
        "If x.If And y.Next Then\n  z = AttributeTargets.Class Or UserDefinedOperator.Or\nEnd If\n",
        // strings and comments hide keywords
        "If a Then\n  s = \"End If\" ' Next\n  ' If b Then\nEnd If\n"));

}  // namespace
