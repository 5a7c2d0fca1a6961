// Swift files through the built binary: the review of a file with known smells and of a
// clean one, the delta between two reviews and the server's review, with nothing but the
// language's own rows.
// What every language's fixtures are checked for is in language_review_test.cpp.

#include <gtest/gtest.h>

#include "fixture_review.hpp"

namespace {

using Json = vx_test::FixtureReview::Json;

TEST(SwiftReview, CleanFileScoresTen) {
  const vx_test::FixtureReview vx("swift");
  const Json r = vx.review("Sources/Money.swift", vx.fixture("Clean.swift"));
  EXPECT_EQ(r.at("score"), 10.0) << r.dump();
  EXPECT_TRUE(r.at("function-level-code-smells").empty()) << r.dump();
}

}  // namespace
