// The Visual Basic function scan end to end through the parse entry: names qualified by
// classes and structures, lines, bodies, and what the scan does not report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hotspots_lumora/languages/parser.hpp"
#include "support/expected_functions.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

struct Case {
  std::string text;
  std::vector<vx_test::ExpectedFunction> expected;
};

void expect_cases(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    vx_test::expect_functions(hl::parse_function_statistics("src/a.vb", c.text), c.expected);
  }
}

TEST(VisualBasicFunctionScan, NamesQualifiedByClassesAndStructures) {
  expect_cases({
      {"Class Outer\n  Structure Inner\n    Sub Run()\n    End Sub\n  End Structure\nEnd Class\n",
       {{"Outer.Inner.Run", 3, 4, "()"}}},
      // A constructor is a Sub like any other, of no particular kind.
      {"Public Class Shape\n  Public Sub New()\n  End Sub\n  Function Area() As Double\n    Return 1\n  End Function\n"
       "End Class\n",
       {{"Shape.New", 2, 3, "()"}, {"Shape.Area", 4, 6, "()AsDoubleReturn1"}}},
      // A Module does not qualify names.
      {"Module Util\n  Function Twice(x As Integer) As Integer\n    Return x * 2\n  End Function\nEnd Module\n",
       {{"Twice", 2, 4, "(xAsInteger)AsIntegerReturnx*2"}}},
      // After a class closes, its name no longer qualifies.
      {"Class A\nEnd Class\nSub Free()\nEnd Sub\n", {{"Free", 3, 4, "()"}}},
      // Keywords in any case; the name keeps its own.
      {"class K\n  SUB doIt()\n  END   SUB\nend class\n", {{"K.doIt", 2, 3, "()"}}},
  });
}

TEST(VisualBasicFunctionScan, LinesAndBodies) {
  expect_cases({
      {"Sub Reset()\n  count = 0\nEnd Sub\n", {{"Reset", 1, 3, "()count=0"}}},
      // The start line is the keyword's, even with modifiers on the line before.
      {"Class A\n  <Obsolete> Public Overridable _\n  Sub Go()\n  End Sub\nEnd Class\n", {{"A.Go", 3, 4, "()"}}},
      {"Class P\n  Property Name As String\n    Get\n      Return _name\n    End Get\n  End Property\nEnd Class\n",
       {{"P.Name", 2, 6, "AsStringGetReturn_nameEnd Get"}}},
      // Overloads are two entries of one name, in file order.
      {"Sub F()\nEnd Sub\nSub F(x As Integer)\nEnd Sub\n", {{"F", 1, 2, "()"}, {"F", 3, 4, "(xAsInteger)"}}},
      // An operator's name is its symbol.
      {"Class V\n  Public Shared Operator +(a As V, b As V) As V\n    Return a\n  End Operator\nEnd Class\n",
       {{"V.+", 2, 4, "(aAsV,bAsV)AsVReturna"}}},
      {"Structure P\n  Shared Operator <>(a As P, b As P) As Boolean\n    Return False\n  End Operator\nEnd Structure\n",
       {{"P.<>", 2, 4, "(aAsP,bAsP)AsBooleanReturnFalse"}}},
      // A multi-line lambda's End Function does not close the member around it.
      {"Sub Main()\n  Dim f = Function(x As Integer)\n    Return x\n  End Function\n  f(1)\nEnd Sub\n",
       {{"Main", 1, 6, "()Dimf=Function(xAsInteger)ReturnxEnd Functionf(1)"}}},
      // A string over two lines keeps its carriage return, not its line feed.
      {"Sub S()\r\n  x = \"a\r\nb\"\r\nEnd Sub\r\n", {{"S", 1, 4, "()x=\"a\rb\""}}},
  });
}

TEST(VisualBasicFunctionScan, WhatIsNoFunction) {
  expect_cases({
      {"", {}},
      {"' only a comment\n\n", {}},
      // One-line properties, declarations without a body and interface members.
      {"Class A\n  Property Name As String\n  Dim count As Integer\nEnd Class\n", {}},
      {"MustInherit Class B\n  MustOverride Sub Draw()\nEnd Class\n", {}},
      {"Interface IShape\n  Sub Draw()\n  Function Area() As Double\nEnd Interface\n", {}},
      // A Sub without a parameter list is not read as a member block.
      {"Sub Main\nEnd Sub\n", {}},
      // A lone '=' is no operator name (unlike '<>'), so that overload is not a member block.
      {"Structure P\n  Shared Operator =(a As P, b As P) As Boolean\n    Return True\n  End Operator\nEnd Structure\n", {}},
  });
}

}  // namespace
