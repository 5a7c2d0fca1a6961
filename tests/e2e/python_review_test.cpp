// Python files through the built binary: the review of a file with known smells and of a
// clean one, and the delta between two reviews, with nothing but the language's own rows.

#include <gtest/gtest.h>

#include "fixture_review.hpp"

namespace {

using Json = vx_test::FixtureReview::Json;

TEST(PythonReview, SmellsOfTheBillingFixture) {
  const vx_test::FixtureReview vx("python");
  const Json r = vx.review("src/billing.py", vx.fixture("Billing.py"));
  EXPECT_LT(r.at("score").get<double>(), 10.0) << r.dump();
  EXPECT_EQ(vx_test::FixtureReview::function_smells(r),
            (std::set<std::string>{"price@27: Bumpy Road Ahead: bumps = 3",
                                   "price@27: Complex Conditional: 2 complex conditional expressions",
                                   "price@27: Complex Method: cc = 21",
                                   "price@27: Deep, Nested Complexity: Nesting depth = 5 conditionals",
                                   "price@27: Excess Number of Function Arguments: Arguments = 7"}))
      << r.dump();
}

TEST(PythonReview, CleanFileScoresTenAndStubsReviewToo) {
  const vx_test::FixtureReview vx("python");
  EXPECT_EQ(vx.review("src/clean.py", vx.fixture("Clean.py")).at("score"), 10.0);
  EXPECT_EQ(vx.review("src/clean.pyi", vx.fixture("Clean.py")).at("score"), 10.0);
}

TEST(PythonReview, DeltaOfTheSmellyAndTheCleanReview) {
  const vx_test::FixtureReview vx("python");
  const Json delta = vx.delta("src/billing.py", "Billing.py", "Clean.py");
  EXPECT_EQ(delta.at("new-score"), 10.0) << delta.dump();
  EXPECT_GT(delta.at("score-change").get<double>(), 0.0);
  const Json& finding = delta.at("function-level-findings").at(0);
  EXPECT_EQ(finding.at("function").at("name"), "price");
  EXPECT_EQ(finding.at("change-details")[0].at("change-type"), "fixed");
}

}  // namespace
