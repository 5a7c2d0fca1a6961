// The Visual Basic function scan with its lambdas told single-line or multi-line by their lines:
// the same trees, syntax errors and second stages as the parse that predicts that decision with
// full context, on lambdas as code writes them, on broken texts, the fixtures, any folder
// VX_VISUALBASIC_CORPUS names and stitched members.
#include <antlr4-runtime.h>

#include <filesystem>
#include <string>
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

TEST(VisualBasicScanPrediction, FixturesCorpusAndStitchedMembersReadAsWithFullContext) {
  const auto files = vx_test::fixtures_and_corpus(
      [](const std::filesystem::path& p) { return p.extension() == ".vb"; }, "VX_VISUALBASIC_CORPUS");
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    expect_engines_tree(vx_test::read_file(file));
    if (::testing::Test::HasFailure()) return;
  }
  const std::vector<std::string> fragments = {
      "Sub M()\n", "End Sub\n", "Function F() As Integer\n", "End Function\n", "Class C\n", "End Class\n",
      "  Dim f = Function(x) x + 1\n", "  Dim g = Function(x)\n", "    Return x\n", "  End Function\n",
      "  Run(Sub()\n", "  End Sub)\n", "  xs.ForEach(Sub(x) x.Go())\n", "  Dim h = Sub(a As Integer) Go(a)\n",
      "  Dim k = Function() As Integer\n", "  If a Then b()\n", "  Dim t = Function() \"s\"\n", "  Return 0\n",
      "Property P As Integer\n", "  Get\n", "  End Get\n", "End Property\n", "Function(", ")", "_\n",
  };
  for (const auto& text : vx_test::stitched_texts(fragments, 1500, 20261229)) {
    expect_engines_tree(text, false);
    if (::testing::Test::HasFailure()) return;
  }
}

}  // namespace
