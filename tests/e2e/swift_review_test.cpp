// Swift files through the built binary: the review of a file with known smells and of a
// clean one, the delta between two reviews and the server's review, with nothing but the
// language's own rows.

#include <gtest/gtest.h>

#include "editor_client.hpp"
#include "fixture_review.hpp"

namespace {

using Json = vx_test::FixtureReview::Json;

TEST(SwiftReview, SmellsOfTheCheckoutFixture) {
  const vx_test::FixtureReview vx("swift");
  const Json r = vx.review("Sources/Checkout.swift", vx.fixture("Checkout.swift"));
  EXPECT_LT(r.at("score").get<double>(), 10.0) << r.dump();
  EXPECT_EQ(vx_test::FixtureReview::function_smells(r),
            (std::set<std::string>{"Checkout.total@32: Bumpy Road Ahead: bumps = 3",
                                   "Checkout.total@32: Complex Conditional: 2 complex conditional expressions",
                                   "Checkout.total@32: Complex Conditional: 3 complex conditional expressions",
                                   "Checkout.total@32: Complex Method: cc = 21",
                                   "Checkout.total@32: Deep, Nested Complexity: Nesting depth = 6 conditionals",
                                   "Checkout.total@32: Excess Number of Function Arguments: Arguments = 7"}))
      << r.dump();
}

TEST(SwiftReview, CleanFileScoresTen) {
  const vx_test::FixtureReview vx("swift");
  const Json r = vx.review("Sources/Money.swift", vx.fixture("Clean.swift"));
  EXPECT_EQ(r.at("score"), 10.0) << r.dump();
  EXPECT_TRUE(r.at("function-level-code-smells").empty()) << r.dump();
}

TEST(SwiftReview, DeltaOfTheSmellyAndTheCleanReview) {
  const vx_test::FixtureReview vx("swift");
  const Json delta = vx.delta("Sources/Checkout.swift", "Checkout.swift", "Clean.swift");
  EXPECT_EQ(delta.at("new-score"), 10.0) << delta.dump();
  EXPECT_GT(delta.at("score-change").get<double>(), 0.0);
  const Json& finding = delta.at("function-level-findings").at(0);
  EXPECT_EQ(finding.at("function").at("name"), "Checkout.total");
  EXPECT_EQ(finding.at("change-details")[0].at("change-type"), "fixed");
}

TEST(SwiftReview, TheServerReviewsAsTheCommandDoes) {
  const vx_test::FixtureReview vx("swift");
  const Json command = vx.review("Sources/Checkout.swift", vx.fixture("Checkout.swift"));
  vx_test::EditorClient editor;
  const auto answer = editor.request("vx-ide/review",
                                     {{"path", "Sources/Checkout.swift"}, {"fileContent", vx.fixture("Checkout.swift")}});
  ASSERT_TRUE(answer.contains("result")) << answer;
  EXPECT_EQ(answer["result"]["score"], command.at("score")) << answer;
  const Json& smells = answer["result"]["functionLevelCodeSmells"];
  ASSERT_EQ(smells.size(), 1u) << answer;
  EXPECT_EQ(smells[0]["function"], "Checkout.total");
  EXPECT_EQ(smells[0]["codeSmells"].size(), command.at("function-level-code-smells")[0].at("code-smells").size());
}

}  // namespace
