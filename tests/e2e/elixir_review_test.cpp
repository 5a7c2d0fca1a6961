// Elixir files through the built binary: the review of a module with known smells (an
// embedded template among them) and of a clean one, the delta between two reviews and the
// server's review, with nothing but the language's own rows.

#include <gtest/gtest.h>

#include "editor_client.hpp"
#include "fixture_review.hpp"

namespace {

using Json = vx_test::FixtureReview::Json;

TEST(ElixirReview, SmellsOfTheBillingFixture) {
  const vx_test::FixtureReview vx("elixir");
  const Json r = vx.review("lib/shop/billing.ex", vx.fixture("billing.ex"));
  EXPECT_LT(r.at("score").get<double>(), 10.0) << r.dump();
  // price has every smell of logic; the template of invoice is judged on its own, so the
  // function is no Large Method.
  EXPECT_EQ(vx_test::FixtureReview::function_smells(r),
            (std::set<std::string>{"invoice@70: Large Embedded Code Block: Template code = 103 lines",
                                   "price@15: Complex Conditional: 2 complex conditional expressions",
                                   "price@15: Complex Method: cc = 14",
                                   "price@15: Deep, Nested Complexity: Nesting depth = 5 conditionals",
                                   "price@15: Excess Number of Function Arguments: Arguments = 7"}))
      << r.dump();
}

TEST(ElixirReview, CleanFileScoresTen) {
  const vx_test::FixtureReview vx("elixir");
  EXPECT_EQ(vx.review("lib/shop/greeting.ex", vx.fixture("clean.ex")).at("score"), 10.0);
}

TEST(ElixirReview, DeltaOfTheSmellyAndTheCleanReview) {
  const vx_test::FixtureReview vx("elixir");
  const Json delta = vx.delta("lib/shop/billing.ex", "billing.ex", "clean.ex");
  EXPECT_EQ(delta.at("new-score"), 10.0) << delta.dump();
  EXPECT_GT(delta.at("score-change").get<double>(), 0.0);
  const Json& finding = delta.at("function-level-findings").at(0);
  EXPECT_EQ(finding.at("function").at("name"), "price");
  EXPECT_EQ(finding.at("change-details")[0].at("change-type"), "fixed");
}

TEST(ElixirReview, TheServerReviewsAsTheCommandDoes) {
  const vx_test::FixtureReview vx("elixir");
  const Json command = vx.review("lib/shop/billing.ex", vx.fixture("billing.ex"));
  vx_test::EditorClient editor;
  const auto answer =
      editor.request("vx-ide/review", {{"path", "lib/shop/billing.ex"}, {"fileContent", vx.fixture("billing.ex")}});
  ASSERT_TRUE(answer.contains("result")) << answer;
  EXPECT_EQ(answer["result"]["score"], command.at("score")) << answer;
  EXPECT_EQ(answer["result"]["functionLevelCodeSmells"].size(), command.at("function-level-code-smells").size())
      << answer;
}

}  // namespace
