// The Visual Basic function scan with its lambdas told single-line or multi-line by their lines:
// the same trees, syntax errors and second stages as the parse that predicts that decision with
// full context, on lambdas as code writes them, on broken texts, the fixtures, any folder
// VX_VISUALBASIC_CORPUS names and stitched members. With member bodies passed over (lambdas in
// them included), the same trees and stages as the parse that reads every body through, on
// every text.
#include <antlr4-runtime.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "VisualBasicLexer.h"
#include "VisualBasicParser.h"
#include "hotspots_lumora/languages/predicting_parser.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_parser.hpp"
#include "support/lexed_tokens.hpp"
#include "support/predicted_trees.hpp"
#include "support/stitched_texts.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

namespace gen = hotspots_lumora::languages::generated;
namespace hl = hotspots_lumora::languages;

namespace {

// The body statement predicted with full context at every token, as the engine reads it.
class FullContextStatements : public hl::FullContextRulePredictions {
 public:
  FullContextStatements(antlr4::Parser* parser, const antlr4::atn::ATN& atn, std::vector<antlr4::dfa::DFA>& dfa,
                        antlr4::atn::PredictionContextCache& cache)
      : FullContextRulePredictions(parser, atn, dfa, cache, {gen::VisualBasicParser::RuleFunction_body_statement}) {}
};
using EngineParser = hl::PredictingParser<gen::VisualBasicParser, FullContextStatements>;

template <class Parser>
vx_test::TwoStageTree tree_of(const std::string& text) {
  return vx_test::two_stage_tree<gen::VisualBasicLexer, Parser>(
      text, [](auto& p) -> antlr4::ParserRuleContext* { return p.translationunit(); }, {});
}

// The same tree and the same stages as the engine's parse. Stitched texts are mostly broken:
// there a fast stage that the lambdas' lines carried through where the engine's met an error
// is allowed, and so is a fast stage whose error sends the text to the second stage, which
// reads as the engine's and gives its tree.
void expect_engines_tree(const std::string& text, bool written = true) {
  const auto predicted = tree_of<hl::VisualBasicScanParser>(text);
  const auto engine = tree_of<EngineParser>(text);
  if (!written && engine.full_pass && !predicted.full_pass) {
    EXPECT_TRUE(predicted.tree.ends_with(" errors 0")) << text;
    return;
  }
  EXPECT_EQ(predicted.tree, engine.tree) << text;
  if (written) EXPECT_EQ(predicted.full_pass, engine.full_pass) << text;
}

// `expect` on every fixture and every file of the folder VX_VISUALBASIC_CORPUS names, up to
// the first failure.
template <class Expect>
void expect_on_fixtures_and_corpus(Expect expect) {
  const auto files = vx_test::fixtures_and_corpus(
      [](const std::filesystem::path& p) { return p.extension() == ".vb"; }, "VX_VISUALBASIC_CORPUS");
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    expect(vx_test::read_file(file));
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(VisualBasicScanPrediction, LambdasReadAsWithFullContext) {
  const std::vector<std::string> texts = {
      "Sub Main()\n  Dim f = Function(x As Integer)\n    Return x\n  End Function\n  f(1)\nEnd Sub\n",
      "Sub Main()\n  Dim g = Function(x) x * 2\n  items.ForEach(Sub(x)\n    total += x\n  End Sub)\nEnd Sub\n",
      "Function F() As Integer\n  Dim a = xs.Where(Function(x) x.IsActive).Select(Function(x) x.Id)\n"
      "  Dim b = Function() As Integer\n    Return 1\n  End Function\n  Return a.Count\nEnd Function\n",
      // A single-line lambda continued on the next line, and one whose body is no expression.
      "Sub S()\n  Dim f = Function(x) _\n    x + 1\n  Dim g = Sub() Console.WriteLine(\"x\")\nEnd Sub\n",
      "Sub S()\n  Dim t = Function() \"text\"\n  AddHandler b.Click, Sub(s, e) Run()\nEnd Sub\n",
      // Nested lambdas, and lambdas in a field, a module and a property.
      "Class C\n  Private f As Func(Of Integer) = Function()\n    Dim g = Function(y) y + 1\n    Return g(1)\n"
      "  End Function\n  Sub Later()\n    Run(Sub()\n      Dim h = Sub(z) z.Go()\n    End Sub)\n  End Sub\nEnd Class\n",
      "Class P\n  Property Items As List(Of Integer)\n    Get\n      Return xs.Where(Function(x) x > 0).ToList()\n"
      "    End Get\n  End Property\nEnd Class\n",
      // Broken: a header at the end, an unclosed list, a lambda with no End.
      "Sub S()\n  Dim f = Function(", "Sub S()\n  Dim f = Function(x\nEnd Sub\n", "Sub S()\n  Dim f = Sub()\n    Run()\n",
      "Sub S()\n  Dim f = Function(x)\nEnd Sub\n", "Function(x) x\nSub(", "End Sub\nSub() End Sub",
  };
  for (const auto& text : texts) expect_engines_tree(text);
}

// A parameter's type suffix read from its caller, and an Interface block ended at the text's
// last End Interface: the engine's trees and stages.
TEST(VisualBasicScanPrediction, TypeSuffixesAndInterfaceEndsReadAsTheEngineReadsThem) {
  const std::vector<std::string> texts = {
      // Array, nullable and generic suffixes of parameters, type arguments and constraints.
      "Class C\n  Sub S(ByVal p1 As Byte(), p2 As Integer?, p3 As List(Of String)(), Optional p4 As Integer = 0)\n"
      "    Dim n As Integer = 0\n  End Sub\n  Function F(Of T As {IComparable(Of T), New})(xs As T(,)) As T\n"
      "    Return xs(0, 0)\n  End Function\nEnd Class\n",
      "Sub S(m As Dictionary(Of String, List(Of Integer()))(), f As Func(Of Integer?, String))\n  Go()\nEnd Sub\n",
      "Dim f = Sub(a As Integer(), b As Char?) Go(a, b)\nSub L()\n  Run(Function(x As Byte()) x.Length)\nEnd Sub\n",
      // Qualified names in parameters, type arguments, constraints and before `(Of`.
      "Class C\n  Sub S(ByVal w As System.IO.TextWriter, ByRef m As Global.System.Collections.Generic.List(Of "
      "System.Text.StringBuilder), Optional f As System.Int32 = System.Int32.MaxValue)\n    w.Write(m)\n  End Sub\n"
      "  Function F(Of T As {System.IComparable(Of T), A.B.C})(x As A.B(Of C.D, E.F)()) As N.T\n    Return x\n"
      "  End Function\nEnd Class\n",
      "Dim g = Sub(a As System.Object, b As X.Y?) a.Go(b)\nSub L(p As A.B.C(,), q As A.\nEnd Sub\n",
      // A one-line property's qualified type, and a `.` that no name follows, stay the engine's.
      "Class P\n  Property Items As System.Collections.ArrayList\n  .Count\n  Property Q As A.B.\n"
      "  Sub S(a As X.Y)\n  End Sub\nEnd Class\n",
      "Class P\n  Sub S(a As X.(1), b As X..Y)\n  End Sub\nEnd Class\n",
      "Sub S(p As A.B\nEnd Sub\n", "Sub S(p As A.B.", "Function F(Of T As A.)(x As T) As T\nEnd Function\n",
      // A one-line property's type, which `anything` may follow, stays the engine's.
      "Class P\n  Property Items As Integer()\n  (1)\n  Property Flag As Boolean?\n  ? x\n"
      "  Sub S(a As Integer)\n  End Sub\nEnd Class\n",
      // Broken: a suffix left open, a suffix then a stray group, an End inside a suffix.
      "Sub S(p As Byte(\nEnd Sub\n", "Sub S(p As Byte() (1))\nEnd Sub\n", "Sub S(p As Byte(End Sub)\n",
      "Sub S(p As List(Of Integer(\nEnd Sub\nSub T()\nEnd Sub\n", "Function F(Of T As X(", "Sub S(p As Byte()?",
      // Interface blocks before members, and one in a class.
      "Public Interface I\n  Sub A(x As Integer)\nEnd Interface\nInterface J\n  Function B() As Integer\n"
      "End Interface\nClass C\n  Sub A(x As Integer)\n    Go()\n  End Sub\nEnd Class\n",
      "Class C\n  Interface K\n    Property P As Integer\n  End Interface\n  Function F() As Integer\n"
      "    Return 1\n  End Function\nEnd Class\n",
      // Where ending at an End Interface fails later, the block may take it as one of its tokens.
      "Interface I\n  Sub A()\nEnd Interface\nEnd Sub\nEnd Interface\nSub B()\nEnd Sub\n",
      "Interface I\n  Sub A()\nEnd Interface\nEnd Sub\n", "Interface I\nEnd Interface\nEnd Interface\n",
      // Structure blocks end at their End Structure: nested, in classes, before a stray one,
      // left open, and one whose End Structure some other reading would need.
      "Structure S\n  Dim a As Integer\n  Structure T\n    Sub Go()\n    End Sub\n  End Structure\nEnd Structure\n"
      "Class C\n  Structure U\n    Function F() As Integer\n      Return 1\n    End Function\n  End Structure\n"
      "  Sub M(x As U)\n  End Sub\nEnd Class\n",
      "Structure S\nEnd Structure\nEnd Structure\nSub A()\nEnd Sub\n", "End Structure\nStructure S\n",
      "Class C\n  Structure S\n  End Structure\n  End Structure\nEnd Class\n", "Structure S\n  x\nEnd Class\n",
      "Structure\nEnd Structure\n", "Structure S(Of T)\n  Sub A()\n  End Structure\nEnd Sub\nEnd Structure\n",
      "Class C\nInterface I\nEnd Interface\n", "Interface I\n  Sub A()\n", "End Interface\nInterface I\n",
  };
  for (const auto& text : texts) expect_engines_tree(text);
}

TEST(VisualBasicScanPrediction, FixturesCorpusAndStitchedMembersReadAsWithFullContext) {
  expect_on_fixtures_and_corpus([](const std::string& text) { expect_engines_tree(text); });
  if (::testing::Test::HasFailure()) return;
  const std::vector<std::string> fragments = {
      "Sub M()\n", "End Sub\n", "Function F() As Integer\n", "End Function\n", "Class C\n", "End Class\n",
      "  Dim f = Function(x) x + 1\n", "  Dim g = Function(x)\n", "    Return x\n", "  End Function\n",
      "  Run(Sub()\n", "  End Sub)\n", "  xs.ForEach(Sub(x) x.Go())\n", "  Dim h = Sub(a As Integer) Go(a)\n",
      "  Dim k = Function() As Integer\n", "  If a Then b()\n", "  Dim t = Function() \"s\"\n", "  Return 0\n",
      "Property P As Integer\n", "  Get\n", "  End Get\n", "End Property\n", "Function(", ")", "_\n",
      "Sub N(a As Byte(), b As Integer?)\n", "  Property Q As List(Of Integer)()\n", "(", "?",
      "Interface I\n", "End Interface\n", "Sub Q(a As System.Text.StringBuilder, b As X.Y(Of A.B))\n",
      "  Property R As A.B\n", ".", "Function G(Of T As N.I)(x As N.T) As N.T\n", "Structure S\n",
      "End Structure\n",
  };
  for (const auto& text : vx_test::stitched_texts(fragments, 1500, 20261229)) {
    expect_engines_tree(text, false);
    if (::testing::Test::HasFailure()) return;
  }
}

// The scan parse reading every member body through at the member decisions.
vx_test::TwoStageTree read_through_tree(const std::string& text) {
  return vx_test::two_stage_tree<gen::VisualBasicLexer, hl::VisualBasicScanParser>(
      text,
      [](auto& p) -> antlr4::ParserRuleContext* {
        p.template getInterpreter<hl::VisualBasicPredictions>()->pass_over_bodies(false);
        return p.translationunit();
      },
      {});
}

void expect_read_through_tree(const std::string& text) {
  const auto through = read_through_tree(text);
  const auto passed = tree_of<hl::VisualBasicScanParser>(text);
  EXPECT_EQ(std::make_pair(passed.tree, passed.full_pass), std::make_pair(through.tree, through.full_pass)) << text;
}

TEST(VisualBasicScanPrediction, MembersPassingOverBodiesReadAsThroughThem) {
  const std::vector<std::string> texts = {
      "Sub A(x As Integer)\n  Dim y = (x + 1) * 2\n  Console.WriteLine(y)\nEnd Sub\nSub B()\nEnd Sub\n",
      "Class C\n  Function F(Of T)(x As T) As T\n    Return x\n  End Function\n  Dim n As Integer\n"
      "  Public Shared Operator +(a As C, b As C) As C\n    Return a\n  End Operator\nEnd Class\n",
      // Bodies holding lambdas: one-line, multi-line, nested, inside parentheses, typed.
      "Sub A()\n  Run(Sub() Go())\n  Dim f = Function(x) x\nEnd Sub\nSub B()\n  z = 1\nEnd Sub\n",
      "Sub A()\n  xs.ForEach(Sub(x)\n    Dim g = Function(y As Integer) As Integer\n      Return y\n    End Function\n"
      "    total += g(x)\n  End Sub)\nEnd Sub\nFunction F() As Integer\n  Dim h = Sub(a, b)\n    Go(a)\n  End Sub\n"
      "  Return 1\nEnd Function\n",
      "Class C\n  Function F(Of T)(x As T) As Func(Of T)\n    Return Function()\n      Return x\n    End Function\n"
      "  End Function\n  Sub S(ByVal k As Integer)\n    Run(Sub(ByVal p As List(Of Integer)) p.Clear())\n  End Sub\nEnd Class\n",
      // A one-line lambda last in a Sub, whose End Sub a reading outside the member may take.
      "Sub A()\n  Dim f = Sub(x) Go(x)\nEnd Sub\nSub B()\n  Dim g = Sub() Run()\nEnd Sub\nEnd Class\n",
      // Lambdas that leave the body to the engine: empty, ended by the other End, left open, with
      // an End inside their parameters, closing a parenthesis opened before them.
      "Sub A()\n  Dim f = Sub()\n  End Sub\nEnd Sub\nSub B()\nEnd Sub\n",
      "Function A()\n  Dim f = Sub()\n    Go()\n  End Function\nEnd Sub\nEnd Function\n",
      "Sub A()\n  Dim f = Function(x)\n    Return x\nEnd Sub\nSub B()\nEnd Sub\n",
      "Sub A()\n  Run(Sub(x End Sub)\n    Go()\n  End Sub)\nEnd Sub\n",
      "Sub A()\n  Run(Sub()\n    Go())\n  End Sub\nEnd Sub\n",
      // Bodies that are not passed over: Exit Sub, a property, a type inside, open parentheses.
      "Sub A()\n  If x Then Exit Sub\nEnd Sub\nSub B()\n  Dim f = Function(x) x\nEnd Sub\n",
      "Class C\n  Sub A()\n    Get\n  End Sub\n  Property P As Integer\n    Get\n      Return 1\n    End Get\n"
      "  End Property\nEnd Class\n",
      "Sub A()\n  Class D\nEnd Sub\nEnd Class\n", "Sub A()\n  Go(\nEnd Sub\nSub B()\n  x)\nEnd Sub\n",
      // A Delegate line before a member, a body ending at the wrong End, a member left open.
      "Delegate Sub H(x As Integer)\n  y = 1\nEnd Sub\n", "Function F()\n  Return 1\nEnd Sub\nEnd Function\n",
      "Sub A()\n  Dim y = 1\n", "Structure S\n  Sub A()\n    y = 2\n  End Sub\nEnd Structure\n",
      "Interface I\n  Sub A()\n  y = 1\n  End Sub\nEnd Interface\nSub B()\n  z = 1\nEnd Sub\n",
  };
  for (const auto& text : texts) expect_read_through_tree(text);
}

TEST(VisualBasicScanPrediction, FixturesCorpusStitchedAndSoupsReadAsThroughBodies) {
  expect_on_fixtures_and_corpus(expect_read_through_tree);
  if (::testing::Test::HasFailure()) return;
  const std::vector<std::string> fragments = {
      "Sub M(x As Integer)\n", "End Sub\n", "Function F(Of T)(a As T) As T\n", "End Function\n", "Class C\n",
      "End Class\n", "  Dim y = (x + 1)\n", "  Return x\n", "  Dim g = Function(x)\n", "  Run(Sub() Go())\n",
      "Operator +(a As C, b As C) As C\n", "End Operator\n", "Delegate Sub D(x)\n", "  Exit Sub\n",
      "Property P As Integer\n", "  Get\n", "  End Get\n", "End Property\n", "Structure S\n",
      "End Structure\n", "Interface I\n", "End Interface\n", "  Dim n, m As Integer\n", "(", ")",
      "  Run(Sub(x)\n", "  End Sub)\n", "  Dim f = Function() As Integer\n", "  Dim h = Sub(a) Go(a)\n",
  };
  for (const auto& text : vx_test::stitched_texts(fragments, 1500, 20261229)) {
    expect_read_through_tree(text);
    if (::testing::Test::HasFailure()) return;
  }
  const std::vector<std::string> words = {
      "Sub", "Function", "Operator", "End Sub", "End Function", "End Operator", "F", "x", "(", ")", "(", ")",
      "\n", "As", "Of", "Dim", "Class", "End Class", "Get", "End Get", "Property", "End Property",
      "Delegate", "=", "+", "Return", "Exit Sub", "Structure", "End Structure", "Interface", "End Interface"};
  for (const auto& soup : vx_test::token_soups(words, 2000)) {
    expect_read_through_tree(soup);
    expect_read_through_tree("Class C\n" + soup + "\nEnd Class\n");
    if (::testing::Test::HasFailure()) return;
  }
}

}  // namespace
