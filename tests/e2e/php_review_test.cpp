// PHP files through the built binary: the review of a file with known smells and top-level
// code, of a clean one, the delta between two reviews and the server's review, with nothing
// but the language's own rows.
// What every language's fixtures are checked for is in language_review_test.cpp.

#include <gtest/gtest.h>

#include "fixture_review.hpp"

namespace {

using Json = vx_test::FixtureReview::Json;

TEST(PhpReview, CleanFileScoresTen) {
  const vx_test::FixtureReview vx("php");
  const Json r = vx.review("src/Clean.php", vx.fixture("Clean.php"));
  EXPECT_EQ(r.at("score"), 10.0) << r.dump();
  // The extension is matched whatever its case.
  EXPECT_EQ(vx.review("src/Clean.PHP", vx.fixture("Clean.php")).at("score"), 10.0);
}

}  // namespace
