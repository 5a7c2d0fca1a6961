// Dart files through the built binary: the review of a file with known smells, of a test file
// with large assertion blocks and of a clean one, the delta between two reviews and the
// server's review, with nothing but the language's own rows.
// What every language's fixtures are checked for is in language_review_test.cpp.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "fixture_review.hpp"

namespace {

using Json = vx_test::FixtureReview::Json;

// Each test block is a function of its own, named within its group, and its run of expect
// calls is measured.
TEST(DartReview, LargeAssertionBlocksOfATestFile) {
  const vx_test::FixtureReview vx("dart");
  const Json r = vx.review("test/calculator_test.dart", vx.fixture("calculator_test.dart"));
  EXPECT_EQ(vx_test::FixtureReview::function_smells(r),
            (std::set<std::string>{
                "'Calculator'.'adds'@13: Large Assertion Blocks: Large assertions = 1 block(s)",
                "'Calculator'.'subtracts'@21: Large Assertion Blocks: Large assertions = 1 block(s)",
                "'Calculator'.'multiplies'@29: Large Assertion Blocks: Large assertions = 1 block(s)",
                "'Calculator'.'divides'@37: Large Assertion Blocks: Large assertions = 1 block(s)",
                "'Calculator'.'keeps the maximum'@45: Large Assertion Blocks: Large assertions = 1 block(s)"}))
      << r.dump();
}

// A script line in front changes no finding.
TEST(DartReview, AScriptLineChangesNothing) {
  const vx_test::FixtureReview vx("dart");
  const Json plain = vx.review("bin/shipping.dart", vx.fixture("shipping.dart"));
  const Json script = vx.review("bin/shipping.dart", "#!/usr/bin/env dart\n" + vx.fixture("shipping.dart"));
  EXPECT_EQ(script.at("score"), plain.at("score"));
  auto shifted = vx_test::FixtureReview::function_smells(plain);
  std::set<std::string> expected;
  for (const auto& s : shifted) expected.insert(s.substr(0, s.find('@')) + "@38" + s.substr(s.find(':')));
  EXPECT_EQ(vx_test::FixtureReview::function_smells(script), expected) << script.dump();
}

// Untyped parameters are arguments as typed ones are: the one-shot review and the server find
// too many of them, in every kind of list.
TEST(DartReview, UntypedParametersCount) {
  const vx_test::FixtureReview vx("dart");
  const std::string text =
      "int add(a, b, c, d, e) {\n  return a + b + c + d + e;\n}\n"
      "void f(a, b, c, d, e, g) {}\n"
      "void g(a, [b, c, d, e]) {}\n"
      "void h(a, b, {c, d, required e}) {}\n"
      "void k(a, b, c, d) {}\n";
  const std::set<std::string> smells = {"add@1: Excess Number of Function Arguments: Arguments = 5",
                                        "f@4: Excess Number of Function Arguments: Arguments = 6",
                                        "g@5: Excess Number of Function Arguments: Arguments = 5",
                                        "h@6: Excess Number of Function Arguments: Arguments = 5"};
  EXPECT_EQ(vx_test::FixtureReview::function_smells(vx.review("lib/add.dart", text)), smells);
  EXPECT_EQ(vx_test::FixtureReview::served_function_smells("lib/add.dart", text), smells);
}

}  // namespace
