// Kotlin files through the built binary: the review of a file with known smells and of a
// clean one, the delta between two reviews and the server's review, with nothing but the
// language's own rows.

#include <gtest/gtest.h>

#include "editor_client.hpp"
#include "fixture_review.hpp"

namespace {

using Json = vx_test::FixtureReview::Json;

TEST(KotlinReview, SmellsOfTheShippingFixture) {
  // The file also holds top-level code, which is measured with the file and is no function.
  const vx_test::FixtureReview vx("kotlin");
  const Json r = vx.review("src/shipping.kt", vx.fixture("Shipping.kt"));
  EXPECT_LT(r.at("score").get<double>(), 10.0) << r.dump();
  EXPECT_TRUE(r.at("file-level-code-smells").empty()) << r.dump();
  EXPECT_EQ(r.at("function-level-code-smells").at(0).at("range").at("end-line"), 67) << r.dump();
  // The braced else-if bodies are plain blocks, so the food branch nests four deep, not five.
  EXPECT_EQ(vx_test::FixtureReview::function_smells(r),
            (std::set<std::string>{"price@25: Bumpy Road Ahead: bumps = 3",
                                   "price@25: Complex Conditional: 2 complex conditional expressions",
                                   "price@25: Complex Method: cc = 19",
                                   "price@25: Deep, Nested Complexity: Nesting depth = 4 conditionals",
                                   "price@25: Excess Number of Function Arguments: Arguments = 7"}))
      << r.dump();
}

TEST(KotlinReview, CleanFileScoresTen) {
  const vx_test::FixtureReview vx("kotlin");
  EXPECT_EQ(vx.review("src/clean.kt", vx.fixture("Clean.kt")).at("score"), 10.0);
}

TEST(KotlinReview, DeltaOfTheSmellyAndTheCleanReview) {
  const vx_test::FixtureReview vx("kotlin");
  const Json delta = vx.delta("src/shipping.kt", "Shipping.kt", "Clean.kt");
  EXPECT_EQ(delta.at("new-score"), 10.0) << delta.dump();
  EXPECT_GT(delta.at("score-change").get<double>(), 0.0);
  const Json& finding = delta.at("function-level-findings").at(0);
  EXPECT_EQ(finding.at("function").at("name"), "price");
  EXPECT_EQ(finding.at("change-details")[0].at("change-type"), "fixed");
}

TEST(KotlinReview, TheServerReviewsAsTheCommandDoes) {
  const vx_test::FixtureReview vx("kotlin");
  const Json command = vx.review("src/shipping.kt", vx.fixture("Shipping.kt"));
  vx_test::EditorClient editor;
  const auto answer =
      editor.request("vx-ide/review", {{"path", "src/shipping.kt"}, {"fileContent", vx.fixture("Shipping.kt")}});
  ASSERT_TRUE(answer.contains("result")) << answer;
  EXPECT_EQ(answer["result"]["score"], command.at("score")) << answer;
  const Json& smells = answer["result"]["functionLevelCodeSmells"];
  ASSERT_EQ(smells.size(), 1u) << answer;
  EXPECT_EQ(smells[0]["function"], "price");
  EXPECT_EQ(smells[0]["codeSmells"].size(), command.at("function-level-code-smells")[0].at("code-smells").size());
}

}  // namespace
