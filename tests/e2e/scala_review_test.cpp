// Scala files through the built binary: shapes of valid code the one-shot review and the
// server must read alike and right.
// What every language's fixtures are checked for is in language_review_test.cpp.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "fixture_review.hpp"

namespace {

// A parameter list written one parameter a line may end with a comma: its parameters count as
// those of a list without one do.
TEST(ScalaReview, AParameterListEndingWithACommaCounts) {
  const vx_test::FixtureReview vx("scala");
  const std::string text =
      "object Paths {\n  def a(\n    path: String,\n    secure: Boolean,\n    port: Int,\n    host: String,\n"
      "    retries: Int,\n  ): Int = 1\n\n  def b(path: String, secure: Boolean, port: Int, host: String, retries: Int): Int = 1\n}\n";
  const std::set<std::string> smells = {"Paths.a@2: Excess Number of Function Arguments: Arguments = 5",
                                        "Paths.b@10: Excess Number of Function Arguments: Arguments = 5"};
  EXPECT_EQ(vx_test::FixtureReview::function_smells(vx.review("src/Paths.scala", text)), smells);
  EXPECT_EQ(vx_test::FixtureReview::served_function_smells("src/Paths.scala", text), smells);
}

}  // namespace
