// Erlang files through the built binary: the review of a file with known smells and of a
// clean one, and the delta between two reviews, with nothing but the language's own rows.

#include <gtest/gtest.h>

#include "fixture_review.hpp"

namespace {

using Json = vx_test::FixtureReview::Json;

TEST(ErlangReview, SmellsOfTheBillingFixture) {
  const vx_test::FixtureReview vx("erlang");
  const Json r = vx.review("src/billing.erl", vx.fixture("billing.erl"));
  EXPECT_LT(r.at("score").get<double>(), 10.0) << r.dump();
  EXPECT_EQ(vx_test::FixtureReview::function_smells(r), (std::set<std::string>{"price@11: Complex Conditional: 2 complex conditional expressions",
                                   "price@11: Complex Method: cc = 22",
                                   "price@11: Deep, Nested Complexity: Nesting depth = 5 conditionals",
                                   "price@11: Excess Number of Function Arguments: Arguments = 7"})) << r.dump();
}

TEST(ErlangReview, CleanFileScoresTen) {
  const vx_test::FixtureReview vx("erlang");
  EXPECT_EQ(vx.review("src/clean.erl", vx.fixture("clean.erl")).at("score"), 10.0);
}

TEST(ErlangReview, DeltaOfTheSmellyAndTheCleanReview) {
  const vx_test::FixtureReview vx("erlang");
  const Json delta = vx.delta("src/billing.erl", "billing.erl", "clean.erl");
  EXPECT_EQ(delta.at("new-score"), 10.0) << delta.dump();
  EXPECT_GT(delta.at("score-change").get<double>(), 0.0);
  const Json& finding = delta.at("function-level-findings").at(0);
  EXPECT_EQ(finding.at("function").at("name"), "price");
  EXPECT_EQ(finding.at("change-details")[0].at("change-type"), "fixed");
}

}  // namespace
