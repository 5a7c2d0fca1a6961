// Tcl files through the built binary: the review of a file with known smells (and code outside
// procedures) and of a clean one, and the delta between two reviews, with nothing but the
// language's own rows.
// What every language's fixtures are checked for is in language_review_test.cpp.

#include <gtest/gtest.h>

#include "fixture_review.hpp"

namespace {

using Json = vx_test::FixtureReview::Json;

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

}  // namespace
