// Java reviews through the built binary, one-shot and served.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "fixture_review.hpp"

namespace {

// A method of five ifs and `extra` on the line before them.
std::string method(const std::string& name, const std::string& head, const std::string& extra) {
  std::string text = "  void " + name + "(" + head + ") {\n    " + extra + "\n";
  for (int i = 0; i < 5; ++i) text += "    if (a" + std::to_string(i) + ") { go(); }\n";
  return text + "  }\n";
}

// The '?' of a type argument's wildcard is a type, no decision: four of them made a method of
// five ifs complex. The '?' of a conditional beside type arguments still counts, in the
// one-shot review and the server alike.
TEST(JavaReview, WildcardsOfTypeArgumentsAreNoDecisions) {
  const vx_test::FixtureReview vx("java");
  const std::string text =
      "class Types {\n" +
      method("wildcards", "Class<?>[] types, Map<?, ?> m, List<? extends T> l", "Map<K,\n      ? super V> n;") +
      method("generic", "List<T> a", "x = ok ? a : b; y = a < b ? c : d; z = List.<T>of(c ? d : e, f ? g : h);") +
      "}\n";
  const std::set<std::string> smells = {"generic@11: Complex Method: cc = 10"};
  EXPECT_EQ(vx_test::FixtureReview::function_smells(vx.review("src/Types.java", text)), smells);
  EXPECT_EQ(vx_test::FixtureReview::served_function_smells("src/Types.java", text), smells);
}

}  // namespace
