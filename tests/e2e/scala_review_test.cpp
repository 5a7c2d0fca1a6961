// Scala files through the built binary: the review of a file with known smells and of a clean
// one, the delta between two reviews and the server's review, with nothing but the language's
// own rows.

#include <gtest/gtest.h>

#include "editor_client.hpp"
#include "fixture_review.hpp"

namespace {

using Json = vx_test::FixtureReview::Json;

TEST(ScalaReview, SmellsOfTheShippingFixture) {
  const vx_test::FixtureReview vx("scala");
  const Json r = vx.review("src/Shipping.scala", vx.fixture("Shipping.scala"));
  EXPECT_LT(r.at("score").get<double>(), 10.0) << r.dump();
  EXPECT_TRUE(r.at("file-level-code-smells").empty()) << r.dump();
  // The else-if is a level of its own, so the food branch nests five deep.
  EXPECT_EQ(vx_test::FixtureReview::function_smells(r),
            (std::set<std::string>{"Shipping.price@24: Bumpy Road Ahead: bumps = 3",
                                   "Shipping.price@24: Complex Conditional: 2 complex conditional expressions",
                                   "Shipping.price@24: Complex Method: cc = 18",
                                   "Shipping.price@24: Deep, Nested Complexity: Nesting depth = 5 conditionals",
                                   "Shipping.price@24: Excess Number of Function Arguments: Arguments = 7"}))
      << r.dump();
}

TEST(ScalaReview, CleanFileScoresTen) {
  const vx_test::FixtureReview vx("scala");
  EXPECT_EQ(vx.review("src/Clean.scala", vx.fixture("Clean.scala")).at("score"), 10.0);
}

TEST(ScalaReview, DeltaOfTheSmellyAndTheCleanReview) {
  const vx_test::FixtureReview vx("scala");
  const Json delta = vx.delta("src/Shipping.scala", "Shipping.scala", "Clean.scala");
  EXPECT_EQ(delta.at("new-score"), 10.0) << delta.dump();
  EXPECT_GT(delta.at("score-change").get<double>(), 0.0);
  const Json& finding = delta.at("function-level-findings").at(0);
  EXPECT_EQ(finding.at("function").at("name"), "Shipping.price");
  EXPECT_EQ(finding.at("change-details")[0].at("change-type"), "fixed");
}

TEST(ScalaReview, TheServerReviewsAsTheCommandDoes) {
  const vx_test::FixtureReview vx("scala");
  const Json command = vx.review("src/Shipping.scala", vx.fixture("Shipping.scala"));
  vx_test::EditorClient editor;
  const auto answer = editor.request("vx-ide/review",
                                     {{"path", "src/Shipping.scala"}, {"fileContent", vx.fixture("Shipping.scala")}});
  ASSERT_TRUE(answer.contains("result")) << answer;
  EXPECT_EQ(answer["result"]["score"], command.at("score")) << answer;
  const Json& smells = answer["result"]["functionLevelCodeSmells"];
  ASSERT_EQ(smells.size(), 1u) << answer;
  EXPECT_EQ(smells[0]["function"], "Shipping.price");
  EXPECT_EQ(smells[0]["codeSmells"].size(), command.at("function-level-code-smells")[0].at("code-smells").size());
}

}  // namespace
