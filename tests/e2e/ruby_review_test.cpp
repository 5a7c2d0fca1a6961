// Ruby files through the built binary: the review of a file with known smells and of a
// clean one, and the delta between two reviews, with nothing but the language's own rows.

#include <gtest/gtest.h>

#include "fixture_review.hpp"

namespace {

using Json = vx_test::FixtureReview::Json;

TEST(RubyReview, SmellsOfTheBillingFixture) {
  const vx_test::FixtureReview vx("ruby");
  const Json r = vx.review("lib/billing.rb", vx.fixture("Billing.rb"));
  EXPECT_LT(r.at("score").get<double>(), 10.0) << r.dump();
  EXPECT_EQ(vx_test::FixtureReview::function_smells(r),
            (std::set<std::string>{"price@40: Bumpy Road Ahead: bumps = 3",
                                   "price@40: Complex Conditional: 2 complex conditional expressions",
                                   "price@40: Complex Method: cc = 25",
                                   "price@40: Deep, Nested Complexity: Nesting depth = 5 conditionals",
                                   "price@40: Excess Number of Function Arguments: Arguments = 7"}))
      << r.dump();
}

TEST(RubyReview, CleanFileScoresTen) {
  const vx_test::FixtureReview vx("ruby");
  EXPECT_EQ(vx.review("lib/clean.rb", vx.fixture("Clean.rb")).at("score"), 10.0);
}

TEST(RubyReview, DeltaOfTheSmellyAndTheCleanReview) {
  const vx_test::FixtureReview vx("ruby");
  const Json delta = vx.delta("lib/billing.rb", "Billing.rb", "Clean.rb");
  EXPECT_EQ(delta.at("new-score"), 10.0) << delta.dump();
  EXPECT_GT(delta.at("score-change").get<double>(), 0.0);
  const Json& finding = delta.at("function-level-findings").at(0);
  EXPECT_EQ(finding.at("function").at("name"), "price");
  EXPECT_EQ(finding.at("change-details")[0].at("change-type"), "fixed");
}

}  // namespace
