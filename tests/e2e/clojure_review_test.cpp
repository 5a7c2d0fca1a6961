// Clojure files through the built binary: the review of a file with known smells, of a test
// file with large assertion blocks and of a clean one, the delta between two reviews and the
// server's review, with nothing but the language's own rows.

#include <gtest/gtest.h>

#include "editor_client.hpp"
#include "fixture_review.hpp"

namespace {

using Json = vx_test::FixtureReview::Json;

TEST(ClojureReview, SmellsOfTheBillingFixture) {
  const vx_test::FixtureReview vx("clojure");
  const Json r = vx.review("src/shop/billing.clj", vx.fixture("billing.clj"));
  EXPECT_LT(r.at("score").get<double>(), 10.0) << r.dump();
  EXPECT_TRUE(r.at("file-level-code-smells").empty()) << r.dump();
  // Six levels: if, cond, when and three ifs; the conditions of the outer if and of the
  // when each hold an or and an and.
  EXPECT_EQ(vx_test::FixtureReview::function_smells(r),
            (std::set<std::string>{"price@9: Bumpy Road Ahead: bumps = 2",
                                   "price@9: Complex Conditional: 2 complex conditional expressions",
                                   "price@9: Complex Method: cc = 15",
                                   "price@9: Deep, Nested Complexity: Nesting depth = 6 conditionals",
                                   "price@9: Excess Number of Function Arguments: Arguments = 7"}))
      << r.dump();
  EXPECT_EQ(r.at("function-level-code-smells").at(0).at("range").at("end-line"), 33) << r.dump();
}

// deftest forms of a test file are test code: their runs of (is ...) forms are measured.
TEST(ClojureReview, LargeAssertionBlocksOfATestFile) {
  const vx_test::FixtureReview vx("clojure");
  const Json r = vx.review("test/shop/billing_test.clj", vx.fixture("billing_test.clj"));
  EXPECT_EQ(vx_test::FixtureReview::function_smells(r),
            (std::set<std::string>{"prices-of-book-in-eu@13: Large Assertion Blocks: Large assertions = 1 block(s)",
                                   "prices-of-food-in-eu@5: Large Assertion Blocks: Large assertions = 1 block(s)",
                                   "prices-of-food-in-us@30: Large Assertion Blocks: Large assertions = 1 block(s)",
                                   "prices-of-gift-in-us@22: Large Assertion Blocks: Large assertions = 1 block(s)"}))
      << r.dump();
}

TEST(ClojureReview, CleanFileScoresTen) {
  const vx_test::FixtureReview vx("clojure");
  for (const char* path : {"src/shop/clean.clj", "src/shop/clean.cljs", "src/shop/clean.cljc"}) {
    EXPECT_EQ(vx.review(path, vx.fixture("clean.clj")).at("score"), 10.0) << path;
  }
}

TEST(ClojureReview, DeltaOfTheSmellyAndTheCleanReview) {
  const vx_test::FixtureReview vx("clojure");
  const Json delta = vx.delta("src/shop/billing.clj", "billing.clj", "clean.clj");
  EXPECT_EQ(delta.at("new-score"), 10.0) << delta.dump();
  EXPECT_GT(delta.at("score-change").get<double>(), 0.0);
  const Json& finding = delta.at("function-level-findings").at(0);
  EXPECT_EQ(finding.at("function").at("name"), "price");
  EXPECT_EQ(finding.at("change-details")[0].at("change-type"), "fixed");
}

TEST(ClojureReview, TheServerReviewsAsTheCommandDoes) {
  const vx_test::FixtureReview vx("clojure");
  const Json command = vx.review("src/shop/billing.clj", vx.fixture("billing.clj"));
  vx_test::EditorClient editor;
  const auto answer = editor.request("vx-ide/review",
                                     {{"path", "src/shop/billing.clj"}, {"fileContent", vx.fixture("billing.clj")}});
  ASSERT_TRUE(answer.contains("result")) << answer;
  EXPECT_EQ(answer["result"]["score"], command.at("score")) << answer;
  const Json& smells = answer["result"]["functionLevelCodeSmells"];
  ASSERT_EQ(smells.size(), 1u) << answer;
  EXPECT_EQ(smells[0]["function"], "price");
  EXPECT_EQ(smells[0]["codeSmells"].size(), command.at("function-level-code-smells")[0].at("code-smells").size());
}

}  // namespace
