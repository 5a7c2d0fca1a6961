// Groovy files through the built binary: the review of a file with known smells and of a clean
// one, the delta between two reviews and the server's review, with nothing but the language's
// own rows.
// What every language's fixtures are checked for is in language_review_test.cpp.

#include <gtest/gtest.h>

#include "fixture_review.hpp"

namespace {

using Json = vx_test::FixtureReview::Json;

// A file under a test folder is test code: its runs of assert lines are measured, a blank
// line inside a run counting as one of its lines.
TEST(GroovyReview, AssertionBlocksOfATestClass) {
  const vx_test::FixtureReview vx("groovy");
  const Json r = vx.review("src/test/groovy/ShippingTest.groovy", vx.fixture("ShippingTest.groovy"));
  EXPECT_EQ(vx_test::FixtureReview::function_smells(r),
            (std::set<std::string>{"priceOfBook@13: Large Assertion Blocks: Large assertions = 1 block(s)",
                                   "priceOfToy@23: Large Assertion Blocks: Large assertions = 1 block(s)",
                                   "priceOfFood@33: Large Assertion Blocks: Large assertions = 1 block(s)",
                                   "priceOfOther@43: Large Assertion Blocks: Large assertions = 1 block(s)"}))
      << r.dump();
  const Json& file_smells = r.at("file-level-code-smells");
  ASSERT_EQ(file_smells.size(), 1u) << r.dump();
  EXPECT_EQ(file_smells[0].at("category"), "Duplicated Assertion Blocks");
}

}  // namespace
