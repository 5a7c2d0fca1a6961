// BrightScript files through the built binary: what only the playback fixture shows; the
// review, the delta and the server's review of every language's fixtures are in
// language_review_test.cpp.

#include <gtest/gtest.h>

#include "fixture_review.hpp"

namespace {

using Json = vx_test::FixtureReview::Json;

TEST(BrightScriptReview, SmellsOfThePlaybackFixture) {
  const vx_test::FixtureReview vx("brightscript");
  // .bs files are read as .brs files are.
  for (const char* path : {"source/PlaybackController.brs", "source/PlaybackController.bs"}) {
    SCOPED_TRACE(path);
    const Json r = vx.review(path, vx.fixture("PlaybackController.brs"));
    EXPECT_LT(r.at("score").get<double>(), 10.0) << r.dump();
    // init, the small functions, the assigned function and the sub that builds an
    // associative array are clean; selectStream has every smell the measures give (the
    // grammar marks no operators of conditions, so no complex conditional): each of its four
    // statements (the loop whose if chain continues with else if, the two ifs, the while)
    // nests conditionals, a bump each.
    EXPECT_EQ(vx_test::FixtureReview::function_smells(r),
              (std::set<std::string>{"selectStream@21: Bumpy Road Ahead: bumps = 4",
                                     "selectStream@21: Complex Method: cc = 27",
                                     "selectStream@21: Deep, Nested Complexity: Nesting depth = 6 conditionals",
                                     "selectStream@21: Excess Number of Function Arguments: Arguments = 7"}))
        << r.dump();
  }
}

// Loops closed by `next` nest as those closed by `end for`, a one-line if is a level of its
// own, and `else if` continues its if: the deep functions are found, the flat chain is not.
TEST(BrightScriptReview, NestingOfTheShortForms) {
  const vx_test::FixtureReview vx("brightscript");
  const Json r = vx.review("source/LoopsAndBranches.brs", vx.fixture("LoopsAndBranches.brs"));
  EXPECT_EQ(vx_test::FixtureReview::function_smells(r),
            (std::set<std::string>{"countedNext@3: Deep, Nested Complexity: Nesting depth = 4 conditionals",
                                   "oneLineIfs@25: Deep, Nested Complexity: Nesting depth = 4 conditionals"}))
      << r.dump();
}

}  // namespace
