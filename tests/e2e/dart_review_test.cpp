// Dart files through the built binary: the review of a file with known smells, of a test file
// with large assertion blocks and of a clean one, the delta between two reviews and the
// server's review, with nothing but the language's own rows.

#include <gtest/gtest.h>

#include "editor_client.hpp"
#include "fixture_review.hpp"

namespace {

using Json = vx_test::FixtureReview::Json;

TEST(DartReview, SmellsOfTheShippingFixture) {
  const vx_test::FixtureReview vx("dart");
  const Json r = vx.review("lib/shipping.dart", vx.fixture("shipping.dart"));
  EXPECT_LT(r.at("score").get<double>(), 10.0) << r.dump();
  EXPECT_TRUE(r.at("file-level-code-smells").empty()) << r.dump();
  // The else-if branch is a free block beside its else, so the food branch nests four deep.
  EXPECT_EQ(vx_test::FixtureReview::function_smells(r),
            (std::set<std::string>{"Shipping.price@37: Bumpy Road Ahead: bumps = 3",
                                   "Shipping.price@37: Complex Conditional: 2 complex conditional expressions",
                                   "Shipping.price@37: Complex Method: cc = 17",
                                   "Shipping.price@37: Deep, Nested Complexity: Nesting depth = 4 conditionals",
                                   "Shipping.price@37: Excess Number of Function Arguments: Arguments = 7"}))
      << r.dump();
  EXPECT_EQ(r.at("function-level-code-smells").at(0).at("range").at("end-line"), 80) << r.dump();
}

// Each test block is a function of its own, named within its group, and its run of expect
// calls is measured.
TEST(DartReview, LargeAssertionBlocksOfATestFile) {
  const vx_test::FixtureReview vx("dart");
  const Json r = vx.review("test/calculator_test.dart", vx.fixture("calculator_test.dart"));
  EXPECT_EQ(vx_test::FixtureReview::function_smells(r),
            (std::set<std::string>{
                "'Calculator'.'adds'@13: Large Assertion Blocks: Large assertions = 1 block(s)",
                "'Calculator'.'subtracts'@21: Large Assertion Blocks: Large assertions = 1 block(s)",
                "'Calculator'.'multiplies'@29: Large Assertion Blocks: Large assertions = 1 block(s)",
                "'Calculator'.'divides'@37: Large Assertion Blocks: Large assertions = 1 block(s)",
                "'Calculator'.'keeps the maximum'@45: Large Assertion Blocks: Large assertions = 1 block(s)"}))
      << r.dump();
}

TEST(DartReview, CleanFileScoresTen) {
  const vx_test::FixtureReview vx("dart");
  EXPECT_EQ(vx.review("lib/clean.dart", vx.fixture("clean.dart")).at("score"), 10.0);
}

// A script line in front changes no finding.
TEST(DartReview, AScriptLineChangesNothing) {
  const vx_test::FixtureReview vx("dart");
  const Json plain = vx.review("bin/shipping.dart", vx.fixture("shipping.dart"));
  const Json script = vx.review("bin/shipping.dart", "#!/usr/bin/env dart\n" + vx.fixture("shipping.dart"));
  EXPECT_EQ(script.at("score"), plain.at("score"));
  auto shifted = vx_test::FixtureReview::function_smells(plain);
  std::set<std::string> expected;
  for (const auto& s : shifted) expected.insert(s.substr(0, s.find('@')) + "@38" + s.substr(s.find(':')));
  EXPECT_EQ(vx_test::FixtureReview::function_smells(script), expected) << script.dump();
}

TEST(DartReview, DeltaOfTheSmellyAndTheCleanReview) {
  const vx_test::FixtureReview vx("dart");
  const Json delta = vx.delta("lib/shipping.dart", "shipping.dart", "clean.dart");
  EXPECT_EQ(delta.at("new-score"), 10.0) << delta.dump();
  EXPECT_GT(delta.at("score-change").get<double>(), 0.0);
  const Json& finding = delta.at("function-level-findings").at(0);
  EXPECT_EQ(finding.at("function").at("name"), "Shipping.price");
  EXPECT_EQ(finding.at("change-details")[0].at("change-type"), "fixed");
}

TEST(DartReview, TheServerReviewsAsTheCommandDoes) {
  const vx_test::FixtureReview vx("dart");
  const Json command = vx.review("lib/shipping.dart", vx.fixture("shipping.dart"));
  vx_test::EditorClient editor;
  const auto answer = editor.request("vx-ide/review",
                                     {{"path", "lib/shipping.dart"}, {"fileContent", vx.fixture("shipping.dart")}});
  ASSERT_TRUE(answer.contains("result")) << answer;
  EXPECT_EQ(answer["result"]["score"], command.at("score")) << answer;
  const Json& smells = answer["result"]["functionLevelCodeSmells"];
  ASSERT_EQ(smells.size(), 1u) << answer;
  EXPECT_EQ(smells[0]["function"], "Shipping.price");
  EXPECT_EQ(smells[0]["codeSmells"].size(), command.at("function-level-code-smells")[0].at("code-smells").size());
}

}  // namespace
