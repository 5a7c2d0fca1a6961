// The Visual Basic function scan end to end through the parse entry: names qualified by
// classes and structures, lines, bodies, and what the scan does not report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "support/expected_functions.hpp"
#include "support/temp_dir.hpp"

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

TEST(VisualBasicFunctionScan, MultiLineLambdasNeedNoFullContextParse) {
  // A multi-line Sub lambda beside a single-line one, and a generic parameter type.
  const std::string text =
      "Class Form1\n  Sub Load(ByVal value As Integer)\n    Dim f As Action(Of String) = Sub(text As String)\n"
      "      total = total + 1\n    End Sub\n    Dim g = Function(x) x * 2\n    f(name)\n  End Sub\n"
      "  Sub Later(ByVal items As List(Of Item), ByVal name As String)\n  End Sub\nEnd Class\n";
  const auto before = hl::full_context_pass_count().load();
  vx_test::expect_functions(hl::parse_function_statistics("src/a.vb", text),
                            {{"Form1.Load", 2, 8,
                              "(ByValvalueAsInteger)DimfAsAction(OfString)=Sub(textAsString)total=total+1End Sub"
                              "Dimg=Function(x)x*2f(name)"},
                             {"Form1.Later", 9, 10, "(ByValitemsAsList(OfItem),ByValnameAsString)"}});
  EXPECT_EQ(hl::full_context_pass_count().load(), before);
}

// Valid members the scan reads in its first stage: each case's functions, and no full-context pass.
void expect_first_stage_cases(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto before = hl::full_context_pass_count().load();
    vx_test::expect_functions(hl::parse_function_statistics("src/a.vb", c.text), c.expected);
    EXPECT_EQ(hl::full_context_pass_count().load(), before);
  }
}

TEST(VisualBasicFunctionScan, StringsInInterpolationHolesAreText) {
  expect_first_stage_cases({
      // A member's keyword in a string of a hole opens nothing; an end phrase closes nothing.
      {"Module M\n  Sub Show(n As Integer)\n    Console.WriteLine($\"{If(n > 0, \"Sub\", \"x\")}\")\n  End Sub\n"
       "  Sub Later()\n  End Sub\nEnd Module\n",
       {{"Show", 2, 4, "(nAsInteger)Console.WriteLine($\"{If(n > 0, \"Sub\", \"x\")}\")"}, {"Later", 5, 6, "()"}}},
      {"Module M\n  Function F(a As String) As String\n    Dim s = $\"{a & \"End Function\"}\"\n    Return s\n"
       "  End Function\nEnd Module\n",
       {{"F", 2, 5, "(aAsString)AsStringDims=$\"{a & \"End Function\"}\"Returns"}}},
      // Braces doubled in the text, a group in a hole, a doubled quote in a hole's string.
      {"Module M\n  Sub A()\n    x = $\"{{End Sub}} {String.Join(\",\", {1, 2})} {\"\"\"End Sub\"}\"\n  End Sub\nEnd Module\n",
       {{"A", 2, 4, "()x=$\"{{End Sub}} {String.Join(\",\", {1, 2})} {\"\"\"End Sub\"}\""}}},
  });
}

TEST(VisualBasicFunctionScan, XmlLiteralTextIsNoCode) {
  expect_first_stage_cases({
      // An end phrase or a member's keyword in a literal's text closes and opens nothing.
      {"Module M\n  Function Note() As XElement\n    Return <note>End Function</note>\n  End Function\n"
       "  Sub Later()\n  End Sub\nEnd Module\n",
       {{"Note", 2, 4, "()AsXElementReturn<note>End Function</note>"}, {"Later", 5, 6, "()"}}},
      {"Sub S()\n  Dim x = <a>Sub</a>\nEnd Sub\nSub T()\nEnd Sub\n", {{"S", 1, 3, "()Dimx=<a>Sub</a>"}, {"T", 4, 5, "()"}}},
      // Over lines, with quotes and apostrophes in its text and attributes, children, a comment,
      // a CDATA section, an XML declaration before it; after a line continuation.
      {"Sub S()\n  Dim doc = <?xml version=\"1.0\"?>\n    <doc kind='a' n=\"1\">\n      <p>it's \"quoted\"</p>\n"
       "      End Sub\n      <!-- End Sub --><![CDATA[ End Sub ]]><br/>\n    </doc>\n  Dim e = _\n    <e>End Sub</e>\n"
       "  Go()\nEnd Sub\n",
       {{"S", 1, 11,
         "()Dimdoc=<?xml version=\"1.0\"?>    <doc kind='a' n=\"1\">      <p>it's \"quoted\"</p>      End Sub"
         "      <!-- End Sub --><![CDATA[ End Sub ]]><br/>    </doc>Dime=_<e>End Sub</e>Go()"}}},
      // Embedded expressions are code, literals in them too, in content and in attributes.
      {"Function Rows(xs, url) As XElement\n  Return <ul href=<%= url %>><%= From x In xs Select <li><%= x %> End Function</li> %>"
       "</ul>\nEnd Function\nSub Later()\nEnd Sub\n",
       {{"Rows", 1, 3,
         "(xs,url)AsXElementReturn<ul href=<%=url%>><%=FromxInxsSelect<li><%=x%> End Function</li>%></ul>"},
        {"Later", 4, 5, "()"}}},
  });
}

TEST(VisualBasicFunctionScan, WhatIsNoXmlLiteral) {
  expect_first_stage_cases({
      // Attributes before a member and on a parameter, though an end tag of their name follows
      // them in a string: no operand may begin where they stand, or their name closes nothing.
      {"<Serializable>\nClass C\n  <Extension()>\n  Sub F(<Out> ByRef x As Integer)\n    s = \"</Serializable></Extension>\"\n"
       "  End Sub\nEnd Class\n",
       {{"C.F", 4, 6, "(<Out>ByRefxAsInteger)s=\"</Serializable></Extension>\""}}},
      // Comparisons, a '<' that no element follows, and the axis properties.
      {"Function F(a, x) As Boolean\n  Dim b = a < x AndAlso x <b\n  Dim c = (<1) Or a.<child>.Value = x...<desc>.@attr\n"
       "  Return b = \"</b>\"\nEnd Function\n",
       {{"F", 1, 5, "(a,x)AsBooleanDimb=a<xAndAlsox<bDimc=(<1)Ora.<child>.Value=x...<desc>.@attrReturnb=\"</b>\""}}},
      // An element whose end tag is missing or names another, or whose embedded expression holds a
      // comment, is no literal: its words are code as ever.
      {"Sub A()\n  x = <a>b</c>\nEnd Sub\nSub B()\n  y = <a><%= z ' %></a>\nEnd Sub\n",
       {{"A", 1, 3, "()x=<a>b</c>"}, {"B", 4, 6, "()y=<a><%=z"}}},
  });
}

TEST(VisualBasicFunctionScan, PropertiesWithoutATypeKeepTheirParts) {
  expect_first_stage_cases({
      {"Class C\n  Public ReadOnly Property Remaining\n    Get\n      Return 3\n    End Get\n  End Property\n"
       "  Property Both\n    Get\n      Return b\n    End Get\n    Set(value)\n      b = value\n    End Set\n"
       "  End Property\n  Sub Later()\n  End Sub\nEnd Class\n",
       {{"C.Remaining", 2, 6, "GetReturn3End Get"},
        {"C.Both", 7, 14, "GetReturnbEnd GetSet(value)b=valueEnd Set"},
        {"C.Later", 15, 16, "()"}}},
      {"Class D\n  Default Property Item(i As Integer)\n    Get\n      Return i\n    End Get\n  End Property\nEnd Class\n",
       {{"D.Item", 2, 6, "(iAsInteger)GetReturniEnd Get"}}},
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
  });
}

TEST(VisualBasicFunctionScan, MemberShapesOfValidCode) {
  expect_cases({
      // An escaped name is one name, keyword or not.
      {"Class K\n  Public Function [GetType](k As Integer) As String\n    Return \"\"\n  End Function\n"
       "  Sub [End]()\n  End Sub\nEnd Class\n",
       {{"K.[GetType]", 2, 4, "(kAsInteger)AsStringReturn\"\""}, {"K.[End]", 5, 6, "()"}}},
      // A Set part without its parameter list.
      {"Class C\n  Property Count As Integer\n    Get\n      Return c\n    End Get\n    Set\n      c = value\n"
       "    End Set\n  End Property\n  Sub Later()\n  End Sub\nEnd Class\n",
       {{"C.Count", 2, 9, "AsIntegerGetReturncEnd GetSetc=valueEnd Set"}, {"C.Later", 10, 11, "()"}}},
      // A comment after an empty comment line stays a comment: its words open no class.
      {"'\n'   the SR class used throughout\n'\nClass A\n  Sub F()\n    If a Then b()\n  End Sub\nEnd Class\n",
       {{"A.F", 5, 7, "()IfaThenb()"}}},
      // A property with parameters, Default or not, and an empty Set part.
      {"Public Class A\n  Default Friend Property Item(ByVal index As Integer) As String\n    Get\n"
       "      Return \"AAA\"\n    End Get\n    Set(ByVal value As String)\n    End Set\n  End Property\n"
       "  Public ReadOnly Property Cell(row As Integer, col As Integer) As Double\n    Get\n"
       "      Return 0\n    End Get\n  End Property\n  Sub Later()\n  End Sub\nEnd Class\n",
       {{"A.Item", 2, 8, "(ByValindexAsInteger)AsStringGetReturn\"AAA\"End GetSet(ByValvalueAsString)End Set"},
        {"A.Cell", 9, 13, "(rowAsInteger,colAsInteger)AsDoubleGetReturn0End Get"},
        {"A.Later", 14, 15, "()"}}},
      // The equality operator, and the members after it keep their structure.
      {"Structure P\n  Shared Operator =(a As P, b As P) As Boolean\n    Return True\n  End Operator\n"
       "  Sub Later()\n  End Sub\nEnd Structure\n",
       {{"P.=", 2, 4, "(aAsP,bAsP)AsBooleanReturnTrue"}, {"P.Later", 5, 6, "()"}}},
      // Interface blocks: their members have no bodies and are no functions, and what follows
      // keeps its class.
      {"Public Interface ICalc\n    Function Divide(ByVal a As Double, ByVal b As Double) As Double\nEnd Interface\n\n"
       "Public Interface ICalcChannel\n    Inherits ICalc\nEnd Interface\n\n"
       "Public Class Calc\n    Public Sub New()\n        Init()\n    End Sub\n\n"
       "    Public Function Twice(ByVal a As Double) As Double\n        If a > 0 Then\n            Return a * 2\n"
       "        End If\n        Return 0\n    End Function\nEnd Class\n",
       {{"Calc.New", 10, 12, "()Init()"},
        {"Calc.Twice", 14, 19, "(ByValaAsDouble)AsDoubleIfa>0ThenReturna*2End IfReturn0"}}},
      {"Class Host\n  Interface IInner\n    Sub Run(x As Integer)\n    Property Name As String\n  End Interface\n"
       "  Sub Go()\n  End Sub\nEnd Class\n",
       {{"Host.Go", 6, 7, "()"}}},
      // Type parameters constrained without braces, with dotted names in braces, several of
      // them, on classes too.
      {"Public Class Cache\n    Public Function GetItem(Of T As Class)(ByVal key As String) As T\n        Return Nothing\n"
       "    End Function\n    Public Sub Clear()\n        items.Clear()\n    End Sub\nEnd Class\n",
       {{"Cache.GetItem", 2, 4, "(OfTAsClass)(ByValkeyAsString)AsTReturnNothing"},
        {"Cache.Clear", 5, 7, "()items.Clear()"}}},
      {"Class W\n  Sub Show(Of T As {New, System.Windows.Window})(o As T)\n  End Sub\n"
       "  Function Pair(Of K, V As Structure)(k As K) As V\n  End Function\nEnd Class\n"
       "Class Repo(Of T As Class)\n  Sub Add(x As T)\n  End Sub\nEnd Class\n",
       {{"W.Show", 2, 3, "(OfTAs{New,System.Windows.Window})(oAsT)"},
        {"W.Pair", 4, 5, "(OfK,VAsStructure)(kAsK)AsV"},
        {"Repo.Add", 8, 9, "(xAsT)"}}},
      // Parameters as everyday code writes them: without As, with defaults of several tokens,
      // with qualified generic, nullable and many-dimensional types.
      {"Sub Log(msg)\n  Console.WriteLine(msg)\nEnd Sub\n"
       "Sub Wait(Optional ByVal ms As Integer = -1, Optional c As Color = Color.Red)\nEnd Sub\n"
       "Function Rows(ByVal xs As System.Collections.Generic.List(Of String), n As Integer?, g As Integer(,),"
       " ys As List(Of Integer)()) As Integer\n  Return 0\nEnd Function\n",
       {{"Log", 1, 3, "(msg)Console.WriteLine(msg)"},
        {"Wait", 4, 5, "(OptionalByValmsAsInteger=-1,OptionalcAsColor=Color.Red)"},
        {"Rows", 6, 8, "(ByValxsAsSystem.Collections.Generic.List(OfString),nAsInteger?,gAsInteger(,),ysAsList(OfInteger)())"
                       "AsIntegerReturn0"}}},
      // A delegate whose parameters have no As does not swallow the member after it.
      {"Class E\n  Public Delegate Sub Handler(sender, e)\n  Public Sub Fire(ByVal x As Integer)\n    If x > 0 Then y()\n"
       "  End Sub\n  Public Delegate Function Pick(a) As Boolean\n  Function Twice(ByVal a As Double) As Double\n"
       "    Return a * 2\n  End Function\nEnd Class\n",
       {{"E.Fire", 3, 5, "(ByValxAsInteger)Ifx>0Theny()"}, {"E.Twice", 7, 9, "(ByValaAsDouble)AsDoubleReturna*2"}}},
      // A Class keyword with no name after it (an unfinished edit) qualifies nothing.
      {"Class A\n  Class\n  Public Sub Run()\n  End Sub\n  End Class\nEnd Class\n", {{"A.Run", 3, 4, "()"}}},
  });
}

// Qualified parameter types and keywords named after a '.' (AttributeTargets.Class,
// MemberTypes.Property) are read by the first stage: every member of the fixture is found
// without the full-context pass, and the keywords name members, not blocks or decisions.
TEST(VisualBasicFunctionScan, QualifiedTypesAndMemberNamesOfRealCode) {
  const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/visualbasic/Members.vb");
  const auto before = hl::full_context_pass_count().load();
  vx_test::expect_functions(
      hl::parse_function_statistics("src/Members.vb", text),
      {{"Ledger.New", 9, 11, "(ByValmessageAsString,ByValinnerAsSystem.Exception)MyBase.New()"},
       {"Ledger.Record", 13, 14, "(exAsGlobal.System.Exception)"},
       {"Ledger.Kind", 16, 21,
        "(ByValmemberAsSystem.Reflection.MemberInfo)AsIntegerIfmember.MemberType=MemberTypes.PropertyThenReturn1End IfReturn0"},
       {"Ledger.Code", 23, 31,
        "(ByValopAsUserDefinedOperator)AsIntegerSelect CaseopCaseUserDefinedOperator.OrReturn2CaseUserDefinedOperator.And"
        "Return3End SelectReturn0"}});
  EXPECT_EQ(hl::full_context_pass_count().load(), before);
}

// A field's multi-line lambda ends at its own End Sub or End Function, outside any member, and
// a Delegate, MustOverride or Declare line opens no member that such a lambda could close: the
// members after them keep their classes and lines, and the file needs no full-context pass.
TEST(VisualBasicFunctionScan, FieldLambdasAndBodilessMembersCloseNoMember) {
  const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/visualbasic/FieldLambdas.vb");
  const auto before = hl::full_context_pass_count().load();
  vx_test::expect_functions(
      hl::parse_function_statistics("src/FieldLambdas.vb", text),
      {{"OrderService.[Get]", 21, 24,
        "(ByValidAsInteger)AsOrderImplementsIOrderRepository.GetIfid<0ThenReturnNothingReturnNothing"},
       {"OrderService.Save", 26, 28, "(ByValitemAsOrder)_saved(item)"},
       {"Rule.Run", 38, 41, "(ByValnAsInteger)AsIntegerIfCheck(n)ThenReport(\"ok\")Returnn"},
       {"Main", 49, 51, "()Greet()"}});
  EXPECT_EQ(hl::full_context_pass_count().load(), before);

  expect_cases({
      // A delegate before a field whose lambda spans lines is no member ending at the lambda.
      {"Module M\n  Delegate Sub Handler(ByVal x As Integer)\n  Dim h As Handler = Sub(x As Integer)\n"
       "    Console.WriteLine(x)\n  End Sub\n  Sub Later()\n  End Sub\nEnd Module\n",
       {{"Later", 6, 7, "()"}}},
      {"Class C\n  Protected MustOverride Function Area() As Double\n  Dim f As Func(Of Double) = Function()\n"
       "    Return 1\n  End Function\n  Sub Paint()\n  End Sub\nEnd Class\n",
       {{"C.Paint", 6, 7, "()"}}},
      // Single-line lambdas in fields, before members, as before.
      {"Class D\n  Dim a As Action = Sub() Beep()\n  Dim b As Func(Of Integer) = Function() 1\n  Sub Run()\n"
       "  End Sub\nEnd Class\n",
       {{"D.Run", 4, 5, "()"}}},
      // Escaped, these words are names.
      {"Class E\n  Sub [Delegate]()\n  End Sub\n  Function [Declare](x As Integer) As Integer\n    Return x\n"
       "  End Function\nEnd Class\n",
       {{"E.[Delegate]", 2, 3, "()"}, {"E.[Declare]", 4, 6, "(xAsInteger)AsIntegerReturnx"}}},
  });
}

// Names take letters beyond ASCII (Latin-1, Greek, CJK, in brackets too) wherever ASCII ones
// may stand: every member keeps its whole name, its class, its lines and its decisions, and a
// keyword's letters inside such a name (`ÜIf`, `Größefor`) are no decision.
TEST(VisualBasicFunctionScan, NamesWithLettersBeyondAscii) {
  const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/visualbasic/WideNames.vb");
  EXPECT_EQ(vx_test::function_complexities("src/WideNames.vb", text),
            (std::vector<vx_test::FunctionComplexity>{{"Größe.BerechneGröße", 7, 14, "3"},
                                                      {"Größe.[Straße]", 16, 20, "2"},
                                                      {"Εμβαδόν", 24, 29, "3"},
                                                      {"計算.合計", 33, 39, "3"},
                                                      {"After.Done", 43, 44, "1"}}));
}

}  // namespace
