// Perl files through the built binary: the review of a module with known smells (and code
// outside subroutines) and of a clean one, and the delta between two reviews, with nothing but
// the language's own rows.

#include <gtest/gtest.h>

#include "fixture_review.hpp"

namespace {

using Json = vx_test::FixtureReview::Json;

TEST(PerlReview, SmellsOfTheInvoiceFixture) {
  const vx_test::FixtureReview vx("perl");
  const Json r = vx.review("lib/Shop/Invoice.pm", vx.fixture("Invoice.pm"));
  EXPECT_LT(r.at("score").get<double>(), 10.0) << r.dump();
  EXPECT_EQ(vx_test::FixtureReview::function_smells(r),
            (std::set<std::string>{"total@21: Complex Conditional: 2 complex conditional expressions",
                                   "total@21: Complex Method: cc = 18",
                                   "total@21: Deep, Nested Complexity: Nesting depth = 6 conditionals",
                                   "total@21: Excess Number of Function Arguments: Arguments = 7"}))
      << r.dump();
}

TEST(PerlReview, CleanFileScoresTen) {
  const vx_test::FixtureReview vx("perl");
  EXPECT_EQ(vx.review("lib/Shop/Invoice.pm", vx.fixture("Clean.pm")).at("score"), 10.0);
}

TEST(PerlReview, DeltaOfTheSmellyAndTheCleanReview) {
  const vx_test::FixtureReview vx("perl");
  const Json delta = vx.delta("lib/Shop/Invoice.pm", "Invoice.pm", "Clean.pm");
  EXPECT_EQ(delta.at("new-score"), 10.0) << delta.dump();
  EXPECT_GT(delta.at("score-change").get<double>(), 0.0);
  const Json& finding = delta.at("function-level-findings").at(0);
  EXPECT_EQ(finding.at("function").at("name"), "total");
  EXPECT_EQ(finding.at("change-details")[0].at("change-type"), "fixed");
}

}  // namespace
