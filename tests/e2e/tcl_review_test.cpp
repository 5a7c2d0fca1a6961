// Tcl files through the built binary: the review of a file with known smells (and code outside
// procedures) and of a clean one, and the delta between two reviews, with nothing but the
// language's own rows.

#include <gtest/gtest.h>

#include "fixture_review.hpp"

namespace {

using Json = vx_test::FixtureReview::Json;

TEST(TclReview, SmellsOfTheShippingFixture) {
  const vx_test::FixtureReview vx("tcl");
  const Json r = vx.review("lib/shipping.tcl", vx.fixture("shipping.tcl"));
  EXPECT_LT(r.at("score").get<double>(), 10.0) << r.dump();
  EXPECT_EQ(vx_test::FixtureReview::function_smells(r),
            (std::set<std::string>{"::shipping::price@20: Bumpy Road Ahead: bumps = 2",
                                   "::shipping::price@20: Complex Conditional: 2 complex conditional expressions",
                                   "::shipping::price@20: Complex Method: cc = 15",
                                   "::shipping::price@20: Deep, Nested Complexity: Nesting depth = 5 conditionals",
                                   "::shipping::price@20: Excess Number of Function Arguments: Arguments = 7"}))
      << r.dump();
}

TEST(TclReview, ALoopBeforeACommandEndingInABraceGroupKeepsItsNesting) {
  const vx_test::FixtureReview vx("tcl");
  const Json r = vx.review("lib/walk.tcl", vx.fixture("walk.tcl"));
  EXPECT_LT(r.at("score").get<double>(), 10.0) << r.dump();
  EXPECT_EQ(vx_test::FixtureReview::function_smells(r),
            (std::set<std::string>{"walk@2: Deep, Nested Complexity: Nesting depth = 4 conditionals"}))
      << r.dump();
}

// A name of characters of its own, a keyword as a name and defaults of several tokens keep
// their procedures, and a comment's lone brace leaves the nesting as it is.
TEST(TclReview, ProceduresNamedByAnyWordKeepTheirSmells) {
  const vx_test::FixtureReview vx("tcl");
  const Json r = vx.review("lib/words.tcl", vx.fixture("words.tcl"));
  EXPECT_LT(r.at("score").get<double>(), 10.0) << r.dump();
  EXPECT_EQ(vx_test::FixtureReview::function_smells(r),
            (std::set<std::string>{"Log*@3: Deep, Nested Complexity: Nesting depth = 4 conditionals"}))
      << r.dump();
}

// A backslash before a brace inside a braced word escapes it, even after a quote there: the
// braced pattern ends at its own '}', and the procedure keeps its nesting.
TEST(TclReview, AnEscapedBraceAfterAQuoteInABracedWordKeepsTheNesting) {
  const vx_test::FixtureReview vx("tcl");
  const Json r = vx.review("lib/patterns.tcl", vx.fixture("patterns.tcl"));
  EXPECT_EQ(vx_test::FixtureReview::function_smells(r),
            (std::set<std::string>{"patterns@1: Deep, Nested Complexity: Nesting depth = 4 conditionals"}))
      << r.dump();
  for (const Json& smell : r.at("file-level-code-smells")) EXPECT_NE(smell.at("category"), "Deep, Global Nested Complexity");
}

TEST(TclReview, CleanFileScoresTen) {
  const vx_test::FixtureReview vx("tcl");
  EXPECT_EQ(vx.review("lib/clean.tcl", vx.fixture("clean.tcl")).at("score"), 10.0);
}

TEST(TclReview, DeltaOfTheSmellyAndTheCleanReview) {
  const vx_test::FixtureReview vx("tcl");
  const Json delta = vx.delta("lib/shipping.tcl", "shipping.tcl", "clean.tcl");
  EXPECT_EQ(delta.at("new-score"), 10.0) << delta.dump();
  EXPECT_GT(delta.at("score-change").get<double>(), 0.0);
  const Json& finding = delta.at("function-level-findings").at(0);
  EXPECT_EQ(finding.at("function").at("name"), "::shipping::price");
  EXPECT_EQ(finding.at("change-details")[0].at("change-type"), "fixed");
}

}  // namespace
