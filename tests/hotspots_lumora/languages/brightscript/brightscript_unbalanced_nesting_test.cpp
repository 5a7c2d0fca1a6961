// What the BrightScript nesting measure makes of unbalanced text, with its block choices predicted
// from tables of the whole text (the register holds the trees to the generated parser's).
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
  }
}

}  // namespace
