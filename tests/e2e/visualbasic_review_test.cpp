// Visual Basic files through the built binary: the review of a file with known smells and of
// a clean one, the delta between two reviews and the server's review, with nothing but the
// language's own rows.

#include <gtest/gtest.h>

#include "editor_client.hpp"
#include "fixture_review.hpp"

namespace {

using Json = vx_test::FixtureReview::Json;

TEST(VisualBasicReview, SmellsOfTheBillingFixture) {
  const vx_test::FixtureReview vx("visualbasic");
  const Json r = vx.review("src/billing.vb", vx.fixture("Billing.vb"));
  EXPECT_LT(r.at("score").get<double>(), 10.0) << r.dump();
  // The constructor, the property and the small function are clean; Price has every smell
  // (its ElseIf branch is one of its decisions).
  EXPECT_EQ(vx_test::FixtureReview::function_smells(r),
            (std::set<std::string>{"InvoiceCalculator.Price@26: Bumpy Road Ahead: bumps = 3",
                                   "InvoiceCalculator.Price@26: Complex Conditional: 2 complex conditional expressions",
                                   "InvoiceCalculator.Price@26: Complex Method: cc = 21",
                                   "InvoiceCalculator.Price@26: Deep, Nested Complexity: Nesting depth = 5 conditionals",
                                   "InvoiceCalculator.Price@26: Excess Number of Function Arguments: Arguments = 7"}))
      << r.dump();
}

TEST(VisualBasicReview, CleanFileScoresTen) {
  const vx_test::FixtureReview vx("visualbasic");
  EXPECT_EQ(vx.review("src/clean.vb", vx.fixture("Clean.vb")).at("score"), 10.0);
}

TEST(VisualBasicReview, DeltaOfTheSmellyAndTheCleanReview) {
  const vx_test::FixtureReview vx("visualbasic");
  const Json delta = vx.delta("src/billing.vb", "Billing.vb", "Clean.vb");
  EXPECT_EQ(delta.at("new-score"), 10.0) << delta.dump();
  EXPECT_GT(delta.at("score-change").get<double>(), 0.0);
  const Json& finding = delta.at("function-level-findings").at(0);
  EXPECT_EQ(finding.at("function").at("name"), "InvoiceCalculator.Price");
  EXPECT_EQ(finding.at("change-details")[0].at("change-type"), "fixed");
}

TEST(VisualBasicReview, TheServerReviewsAsTheCommandDoes) {
  const vx_test::FixtureReview vx("visualbasic");
  const Json command = vx.review("src/billing.vb", vx.fixture("Billing.vb"));
  vx_test::EditorClient editor;
  const auto answer =
      editor.request("vx-ide/review", {{"path", "src/billing.vb"}, {"fileContent", vx.fixture("Billing.vb")}});
  ASSERT_TRUE(answer.contains("result")) << answer;
  EXPECT_EQ(answer["result"]["score"], command.at("score")) << answer;
  const Json& smells = answer["result"]["functionLevelCodeSmells"];
  ASSERT_EQ(smells.size(), 1u) << answer;
  EXPECT_EQ(smells[0]["function"], "InvoiceCalculator.Price");
  EXPECT_EQ(smells[0]["codeSmells"].size(), command.at("function-level-code-smells")[0].at("code-smells").size());
}

}  // namespace
