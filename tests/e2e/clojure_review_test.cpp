// Clojure files through the built binary: the review of a file with known smells, of a test
// file with large assertion blocks and of a clean one, the delta between two reviews and the
// server's review, with nothing but the language's own rows.
// What every language's fixtures are checked for is in language_review_test.cpp.

#include <gtest/gtest.h>

#include "fixture_review.hpp"

namespace {

using Json = vx_test::FixtureReview::Json;

// deftest forms of a test file are test code: their runs of (is ...) forms are measured.
TEST(ClojureReview, LargeAssertionBlocksOfATestFile) {
  const vx_test::FixtureReview vx("clojure");
  const Json r = vx.review("test/shop/billing_test.clj", vx.fixture("billing_test.clj"));
  EXPECT_EQ(vx_test::FixtureReview::function_smells(r),
            (std::set<std::string>{"prices-of-book-in-eu@13: Large Assertion Blocks: Large assertions = 1 block(s)",
                                   "prices-of-food-in-eu@5: Large Assertion Blocks: Large assertions = 1 block(s)",
                                   "prices-of-food-in-us@30: Large Assertion Blocks: Large assertions = 1 block(s)",
                                   "prices-of-gift-in-us@22: Large Assertion Blocks: Large assertions = 1 block(s)"}))
      << r.dump();
}

TEST(ClojureReview, CleanFileScoresTen) {
  const vx_test::FixtureReview vx("clojure");
  for (const char* path : {"src/shop/clean.clj", "src/shop/clean.cljs", "src/shop/clean.cljc"}) {
    EXPECT_EQ(vx.review(path, vx.fixture("clean.clj")).at("score"), 10.0) << path;
  }
}

}  // namespace
