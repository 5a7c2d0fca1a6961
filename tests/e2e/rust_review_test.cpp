// Rust files through the built binary: what only Rust's fixtures show (a test module's large
// assertion blocks); the review, the delta and the server's review of every language's fixtures
// are in language_review_test.cpp.

#include <gtest/gtest.h>

#include "fixture_review.hpp"

namespace {

using Json = vx_test::FixtureReview::Json;

// The functions of a test module are test code: their runs of assertion macros are measured.
TEST(RustReview, LargeAssertionBlocksOfATestModule) {
  const vx_test::FixtureReview vx("rust");
  const Json r = vx.review("tests/record_tests.rs", vx.fixture("record_tests.rs"));
  EXPECT_EQ(vx_test::FixtureReview::function_smells(r),
            (std::set<std::string>{"tests.parses_age@24: Large Assertion Blocks: Large assertions = 1 block(s)",
                                   "tests.parses_email@34: Large Assertion Blocks: Large assertions = 1 block(s)",
                                   "tests.parses_name@14: Large Assertion Blocks: Large assertions = 1 block(s)",
                                   "tests.parses_title@44: Large Assertion Blocks: Large assertions = 1 block(s)"}))
      << r.dump();
}

}  // namespace
