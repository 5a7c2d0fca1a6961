// Groovy files through the built binary: the review of a file with known smells and of a clean
// one, the delta between two reviews and the server's review, with nothing but the language's
// own rows.

#include <gtest/gtest.h>

#include "editor_client.hpp"
#include "fixture_review.hpp"

namespace {

using Json = vx_test::FixtureReview::Json;

TEST(GroovyReview, SmellsOfTheShippingFixture) {
  const vx_test::FixtureReview vx("groovy");
  const Json r = vx.review("src/Shipping.groovy", vx.fixture("Shipping.groovy"));
  EXPECT_LT(r.at("score").get<double>(), 10.0) << r.dump();
  EXPECT_TRUE(r.at("file-level-code-smells").empty()) << r.dump();
  // The else-if is a construct of its own, so the food branch nests five deep.
  EXPECT_EQ(vx_test::FixtureReview::function_smells(r),
            (std::set<std::string>{"price@29: Bumpy Road Ahead: bumps = 3",
                                   "price@29: Complex Conditional: 2 complex conditional expressions",
                                   "price@29: Complex Method: cc = 17",
                                   "price@29: Deep, Nested Complexity: Nesting depth = 5 conditionals",
                                   "price@29: Excess Number of Function Arguments: Arguments = 7"}))
      << r.dump();
}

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

TEST(GroovyReview, CleanFileScoresTen) {
  const vx_test::FixtureReview vx("groovy");
  EXPECT_EQ(vx.review("src/Clean.groovy", vx.fixture("Clean.groovy")).at("score"), 10.0);
}

TEST(GroovyReview, DeltaOfTheSmellyAndTheCleanReview) {
  const vx_test::FixtureReview vx("groovy");
  const Json delta = vx.delta("src/Shipping.groovy", "Shipping.groovy", "Clean.groovy");
  EXPECT_EQ(delta.at("new-score"), 10.0) << delta.dump();
  EXPECT_GT(delta.at("score-change").get<double>(), 0.0);
  const Json& finding = delta.at("function-level-findings").at(0);
  EXPECT_EQ(finding.at("function").at("name"), "price");
  EXPECT_EQ(finding.at("change-details")[0].at("change-type"), "fixed");
}

TEST(GroovyReview, TheServerReviewsAsTheCommandDoes) {
  const vx_test::FixtureReview vx("groovy");
  const Json command = vx.review("src/Shipping.groovy", vx.fixture("Shipping.groovy"));
  vx_test::EditorClient editor;
  const auto answer = editor.request("vx-ide/review",
                                     {{"path", "src/Shipping.groovy"}, {"fileContent", vx.fixture("Shipping.groovy")}});
  ASSERT_TRUE(answer.contains("result")) << answer;
  EXPECT_EQ(answer["result"]["score"], command.at("score")) << answer;
  const Json& smells = answer["result"]["functionLevelCodeSmells"];
  ASSERT_EQ(smells.size(), 1u) << answer;
  EXPECT_EQ(smells[0]["function"], "price");
  EXPECT_EQ(smells[0]["codeSmells"].size(), command.at("function-level-code-smells")[0].at("code-smells").size());
}

}  // namespace
