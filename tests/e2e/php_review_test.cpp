// PHP files through the built binary: the review of a file with known smells and top-level
// code, of a clean one, the delta between two reviews and the server's review, with nothing
// but the language's own rows.

#include <gtest/gtest.h>

#include "editor_client.hpp"
#include "fixture_review.hpp"

namespace {

using Json = vx_test::FixtureReview::Json;

TEST(PhpReview, SmellsOfTheBillingFixture) {
  // The file's code outside classes and functions (assignments, a closure, a colon-form
  // loop in a block) is measured with the file and is no function of its own.
  const vx_test::FixtureReview vx("php");
  const Json r = vx.review("src/Billing.php", vx.fixture("Billing.php"));
  EXPECT_LT(r.at("score").get<double>(), 10.0) << r.dump();
  EXPECT_TRUE(r.at("file-level-code-smells").empty()) << r.dump();
  ASSERT_EQ(r.at("function-level-code-smells").size(), 1u) << r.dump();
  EXPECT_EQ(r.at("function-level-code-smells").at(0).at("range").at("end-line"), 78) << r.dump();
  // Both conditionals that join three comparisons are complex; the gift branch nests five deep.
  EXPECT_EQ(vx_test::FixtureReview::function_smells(r),
            (std::set<std::string>{"Invoice.price@32: Bumpy Road Ahead: bumps = 2",
                                   "Invoice.price@32: Complex Conditional: 3 complex conditional expressions",
                                   "Invoice.price@32: Complex Method: cc = 23",
                                   "Invoice.price@32: Deep, Nested Complexity: Nesting depth = 5 conditionals",
                                   "Invoice.price@32: Excess Number of Function Arguments: Arguments = 7"}))
      << r.dump();
}

TEST(PhpReview, CleanFileScoresTen) {
  const vx_test::FixtureReview vx("php");
  const Json r = vx.review("src/Clean.php", vx.fixture("Clean.php"));
  EXPECT_EQ(r.at("score"), 10.0) << r.dump();
  // The extension is matched whatever its case.
  EXPECT_EQ(vx.review("src/Clean.PHP", vx.fixture("Clean.php")).at("score"), 10.0);
}

TEST(PhpReview, DeltaOfTheSmellyAndTheCleanReview) {
  const vx_test::FixtureReview vx("php");
  const Json delta = vx.delta("src/Billing.php", "Billing.php", "Clean.php");
  EXPECT_EQ(delta.at("new-score"), 10.0) << delta.dump();
  EXPECT_GT(delta.at("score-change").get<double>(), 0.0);
  const Json& finding = delta.at("function-level-findings").at(0);
  EXPECT_EQ(finding.at("function").at("name"), "Invoice.price");
  EXPECT_EQ(finding.at("change-details")[0].at("change-type"), "fixed");
}

TEST(PhpReview, TheServerReviewsAsTheCommandDoes) {
  const vx_test::FixtureReview vx("php");
  const Json command = vx.review("src/Billing.php", vx.fixture("Billing.php"));
  vx_test::EditorClient editor;
  const auto answer =
      editor.request("vx-ide/review", {{"path", "src/Billing.php"}, {"fileContent", vx.fixture("Billing.php")}});
  ASSERT_TRUE(answer.contains("result")) << answer;
  EXPECT_EQ(answer["result"]["score"], command.at("score")) << answer;
  const Json& smells = answer["result"]["functionLevelCodeSmells"];
  ASSERT_EQ(smells.size(), 1u) << answer;
  EXPECT_EQ(smells[0]["function"], "Invoice.price");
  EXPECT_EQ(smells[0]["codeSmells"].size(), command.at("function-level-code-smells")[0].at("code-smells").size());
}

}  // namespace
