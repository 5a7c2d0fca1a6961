// The BrightScript nesting and function scans with their block choices predicted from tables
// of the whole text (the register holds their trees to the generated parser's): where the
// generated parser needs its full-context stage, and what unbalanced text nests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BrightScriptLexer.h"
#include "BrightScriptParser.h"
#include "hotspots_lumora/languages/brightscript/brightscript_block_parser.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "support/nesting_results.hpp"
#include "support/predicted_trees.hpp"

namespace hl = hotspots_lumora::languages;
namespace hc = hotspots_lumora::recommendations::complexity;
namespace gen = hotspots_lumora::languages::generated;

namespace {

enum class Start { kNesting, kScan };

template <class Parser>
vx_test::TwoStageTree tree_of(const std::string& text, Start start = Start::kNesting) {
  if (start == Start::kNesting) {
    return vx_test::two_stage_tree<gen::BrightScriptLexer, Parser>(
        text, [](auto& p) { return p.nested_complexity(); }, {"nested_complexity_expression", "anything"});
  }
  return vx_test::two_stage_tree<gen::BrightScriptLexer, Parser>(
      text, [](auto& p) { return p.translationunit(); }, {"expression", "anything"});
}

// The same tree as the generated parser's; `fast` also asks that no full-context stage was
// needed for it.
void expect_grammars_tree(const std::string& text, Start start = Start::kNesting, bool fast = true) {
  const vx_test::TwoStageTree predicted = tree_of<hl::BrightScriptBlockParser>(text, start);
  EXPECT_EQ(predicted.tree, tree_of<gen::BrightScriptParser>(text, start).tree) << text;
  if (fast) {
    EXPECT_FALSE(predicted.full_pass) << text;
  }
}

// Texts whose nesting choices the generated parser alone settles only in its full-context
// stage, which the tables answer in the first (the register holds the trees alike).
TEST(BrightScriptNestingPrediction, WithoutTheTablesSomeChoicesNeedTheFullContextStage) {
  for (const std::string text :
       {"if a then\n  if b then\n    y = 1\nend if\n", "if a then\n  if b then\n    y = 1\nend if\nif c then\n  z = 2\nend if\n",
        "for a\n  for b\n    x\nnext\n", "if a then\n  x\nelse\n  if b then\n    y\nend if\n"}) {
    EXPECT_TRUE(tree_of<gen::BrightScriptParser>(text).full_pass) << text;
    EXPECT_FALSE(tree_of<hl::BrightScriptBlockParser>(text).full_pass) << text;
  }
  const std::string text = "namespace a.b\nfunction f(x as dynamic) as dynamic\n  return x\nend function\nend namespace\n"
                           "namespace a.c\nsub g()\n  y()\nend sub\nend namespace\n";
  EXPECT_TRUE(tree_of<gen::BrightScriptParser>(text, Start::kScan).full_pass);
}

// What the nesting measure makes of unbalanced text: the constructs the rest of the text can
// still close, as the grammar reads them.
TEST(BrightScriptNestingPrediction, UnbalancedNesting) {
  struct Case {
    const char* text;
    std::vector<hc::ShapeEntry> shape;  // lines of code, depth
  };
  const std::vector<Case> cases = {
      // The inner FOR has lost its closer: the outer one takes it, the IF stays a block.
      {"if a then\n  for i = 0 to n\n    for j = 0 to m\n      x = i\n  end for\nend if\n", {{6, 1}, {4, 2}}},
      // An IF without its END IF before a balanced loop: the loop alone nests.
      {"if a then\n  x = 1\nfor i = 0 to n\n  y = i\nend for\n", {{3, 1}}},
      // The block IF is open at the end: nothing it holds can count on a later closer.
      {"for i = 0 to n\n  x = i\nend for\nif a then\n  while b\n    y()\n  end while\n", {{3, 1}, {3, 1}}},
      // The same text balanced again.
      {"for i = 0 to n\n  x = i\nend for\nif a then\n  while b\n    y()\n  end while\nend if\n",
       {{3, 1}, {5, 1}, {3, 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(vx_test::nesting_of(".brs", c.text).nesting_shape, c.shape);
    expect_grammars_tree(c.text);
  }
}

}  // namespace
