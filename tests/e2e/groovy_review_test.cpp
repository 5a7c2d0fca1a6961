// Groovy files through the built binary: the review of a file with known smells and of a clean
// one, the delta between two reviews and the server's review, with nothing but the language's
// own rows.
// What every language's fixtures are checked for is in language_review_test.cpp.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "fixture_review.hpp"

namespace {

using Json = vx_test::FixtureReview::Json;

// A file under a test folder is test code: its runs of assert lines are measured, a blank
// line inside a run counting as one of its lines.
TEST(GroovyReview, AssertionBlocksOfATestClass) {
  const vx_test::FixtureReview vx("groovy");
  const Json r = vx.review("src/test/groovy/ShippingTest.groovy", vx.fixture("ShippingTest.groovy"));
  EXPECT_EQ(vx_test::FixtureReview::function_smells(r),
            (std::set<std::string>{"priceOfBook@13: Large Assertion Blocks: Large assertions = 1 block(s)",
                                   "priceOfToy@23: Large Assertion Blocks: Large assertions = 1 block(s)",
                                   "priceOfFood@33: Large Assertion Blocks: Large assertions = 1 block(s)",
                                   "priceOfOther@43: Large Assertion Blocks: Large assertions = 1 block(s)"}))
      << r.dump();
  const Json& file_smells = r.at("file-level-code-smells");
  ASSERT_EQ(file_smells.size(), 1u) << r.dump();
  EXPECT_EQ(file_smells[0].at("category"), "Duplicated Assertion Blocks");
}

// A field set to a mock with a closure declares no function 'Mock' (whose five arguments were
// a finding), in the one-shot review and the server alike.
TEST(GroovyReview, AFieldSetToACallWithAClosureIsNoFunction) {
  const vx_test::FixtureReview vx("groovy");
  const std::string text =
      "class ListenerTest extends BaseTest {\n"
      "  def listener = Mock(Listener, a, b, c, d) {\n    out(_) >> { 1 }\n  }\n"
      "  def 'notifies'() {\n    expect: listener\n  }\n}\n";
  EXPECT_EQ(vx_test::FixtureReview::function_smells(vx.review("src/test/ListenerTest.groovy", text)),
            std::set<std::string>{});
  EXPECT_EQ(vx_test::FixtureReview::served_function_smells("src/test/ListenerTest.groovy", text),
            std::set<std::string>{});
}

// A call with a closure wherever an operand stands (after an operator, as an argument, in a
// return, after a '.') declares no function, whose five arguments were a finding; the
// declarations after a type's '>' or ']' and after an annotation still are.
TEST(GroovyReview, ACallWithAClosureInAnExpressionIsNoFunction) {
  const std::string args = "(a, b, c, d, e)";
  struct Case {
    std::string text;
    std::set<std::string> smells;
  };
  const std::vector<Case> cases = {
      {"x = 1 + foo" + args + " {\n  it\n}\n", {}},
      {"check(z, each" + args + " { it })\n", {}},
      {"def f(x) {\n  x\n}\nreturn wrap" + args + " { it }\n", {}},
      {"y = xs.collect { it }.find" + args + " { it }\n", {}},
      {"ok = !has" + args + " { it } && [key: make" + args + " { it }]\n", {}},
      {"List<String> names" + args + " { a }\nint[] nums" + args + " { b }\n@Memoized\ndef cached" + args + " { c }\n",
       {"names@1: Excess Number of Function Arguments: Arguments = 5",
        "nums@2: Excess Number of Function Arguments: Arguments = 5",
        "cached@4: Excess Number of Function Arguments: Arguments = 5"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const vx_test::FixtureReview vx("groovy");
    EXPECT_EQ(vx_test::FixtureReview::function_smells(vx.review("src/Build.groovy", c.text)), c.smells);
    EXPECT_EQ(vx_test::FixtureReview::served_function_smells("src/Build.groovy", c.text), c.smells);
  }
}

// Arrays of generic types are arguments, and a wildcard's '?' no decision: three of them made
// the method complex and its five arguments were none, in the one-shot review and the server.
TEST(GroovyReview, ArraysOfGenericTypesAndWildcards) {
  const vx_test::FixtureReview vx("groovy");
  std::string text = "def f(Class<?>[] types, String s, List<String>[] l, Map<?, ?> m, x) {\n";
  for (int i = 0; i < 5; ++i) text += "  if (s" + std::to_string(i) + ") { go() }\n";
  text += "}\n";
  const std::set<std::string> smells = {"f@1: Excess Number of Function Arguments: Arguments = 5"};
  EXPECT_EQ(vx_test::FixtureReview::function_smells(vx.review("src/Types.groovy", text)), smells);
  EXPECT_EQ(vx_test::FixtureReview::served_function_smells("src/Types.groovy", text), smells);
}

}  // namespace
