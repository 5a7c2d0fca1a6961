// Rust files through the built binary: the review of a file with known smells and of a
// clean one, the delta between two reviews and the server's review, with nothing but the
// language's own rows.
// What every language's fixtures are checked for is in language_review_test.cpp.

#include <gtest/gtest.h>

#include "editor_client.hpp"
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

TEST(RustReview, CleanFileScoresTen) {
  const vx_test::FixtureReview vx("rust");
  const Json r = vx.review("src/clean.rs", vx.fixture("clean.rs"));
  EXPECT_EQ(r.at("score"), 10.0) << r.dump();
}

TEST(RustReview, DeltaOfTheSmellyAndTheCleanReview) {
  const vx_test::FixtureReview vx("rust");
  const std::string before = vx.review("src/shipping.rs", vx.fixture("shipping.rs")).at("raw-score");
  const std::string after = vx.review("src/shipping.rs", vx.fixture("clean.rs")).at("raw-score");
  const auto d = vx.run({"delta"}, Json{{"old-score", before}, {"new-score", after}}.dump());
  ASSERT_EQ(d.exit_code, 0) << d.err;
  const Json delta = Json::parse(d.out);
  EXPECT_EQ(delta.at("new-score"), 10.0) << d.out;
  EXPECT_GT(delta.at("score-change").get<double>(), 0.0);
  const Json& finding = delta.at("function-level-findings").at(0);
  EXPECT_EQ(finding.at("function").at("name"), "price");
  EXPECT_EQ(finding.at("change-details")[0].at("change-type"), "fixed");
}

TEST(RustReview, TheServerReviewsAsTheCommandDoes) {
  const vx_test::FixtureReview vx("rust");
  const Json command = vx.review("src/shipping.rs", vx.fixture("shipping.rs"));
  vx_test::EditorClient editor;
  const auto answer =
      editor.request("vx-ide/review", {{"path", "src/shipping.rs"}, {"fileContent", vx.fixture("shipping.rs")}});
  ASSERT_TRUE(answer.contains("result")) << answer;
  EXPECT_EQ(answer["result"]["score"], command.at("score")) << answer;
  EXPECT_EQ(answer["result"]["functionLevelCodeSmells"].size(), command.at("function-level-code-smells").size())
      << answer;
}

}  // namespace
