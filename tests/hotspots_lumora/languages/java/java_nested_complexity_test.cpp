// The Java nesting grammar and counter through the nesting parse function: which constructs
// become blocks at which depth, and which '&&' and '||' count for a condition.
#include <gtest/gtest.h>

#include <string>

#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "support/nesting_results.hpp"

namespace hc = hotspots_lumora::recommendations::complexity;

namespace {

hc::NestingResult nesting(const std::string& text) {
  const auto parser = hc::nested_complexity_parser_for(".java");
  EXPECT_NE(parser, nullptr);
  return (*parser)("Test.java", text);
}

using vx_test::branches;
using vx_test::depths;

TEST(JavaNestedComplexity, TheSevenLineExample) {
  const auto r = nesting(
      "if (a && b) {\n"
      "  while (c) {\n"
      "    x();\n"
      "  }\n"
      "} else {\n"
      "  y();\n"
      "}");
  EXPECT_EQ(r.nested_complexity, "2");
  EXPECT_EQ(r.nesting_shape, (std::vector<hc::ShapeEntry>{{5, 1}, {3, 2}, {3, 1}}));
  EXPECT_EQ(r.complex_conditionals, (std::vector<hc::ConditionalEntry>{{1, 1, 1}}));
}

struct Case {
  const char* text;
  std::vector<int> depths;
  std::vector<int> branches;
};

class JavaNestedConstructs : public ::testing::TestWithParam<Case> {};

TEST_P(JavaNestedConstructs, BlocksAndCountedOperators) {
  const auto r = nesting(GetParam().text);
  EXPECT_EQ(depths(r), GetParam().depths) << GetParam().text;
  EXPECT_EQ(branches(r), GetParam().branches) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Snippets, JavaNestedConstructs,
    ::testing::Values(
        // operators at any depth of parentheses count for their construct
        Case{"if (a && (b || c)) { x(); }", {1}, {2}},
        // an else is a sibling of its if; a single-statement else-if is one else
        Case{"if (a) b(); else if (c) d();", {1, 1}, {}},
        Case{"void f() { if (a) { b(); } else if (c) { d(); } else { e(); } }", {1, 1, 1}, {}},
        // loops, and the parts of a for head whose operators count
        Case{"for (int i = 0; i < n; i++) { }", {1}, {}}, Case{"for (;;) { }", {1}, {}},
        Case{"for (String s : list) foo(s);", {1}, {}},
        Case{"for (int i = a ? 1 : 2; i < n; i++) { x(); }", {}, {}},
        Case{"for (i = 0; i < n && ok; i++) { }", {1}, {}},
        Case{"for (i = 0; i < n; i = a && b ? 1 : 2) { }", {1}, {1}},
        Case{"boolean b = x && y;", {}, {}},
        Case{"if (a ? b : c) { }", {1}, {}},
        // do-while needs a braced body
        Case{"do { } while (x);", {1}, {}}, Case{"do x(); while (c);", {}, {}},
        Case{"do x(); while (c); y();", {1}, {}},
        // switch, as a statement and as an expression
        Case{"switch (x) { case 1: a(); break; default: b(); }", {1}, {}},
        Case{"int y = switch (x) { case 1 -> 2; default -> 3; };", {1}, {}},
        // a lambda's body is a block; a brace inside a condition is no condition
        Case{"list.forEach(x -> { if (x) y(); });", {1}, {}},
        Case{"if (items.stream().anyMatch(i -> { return i.ok(); })) { a(); }", {}, {}},
        // a plain statement body swallows what it holds
        Case{"if (a) if (b) c();", {1}, {}}, Case{"if () { }", {}, {}},
        Case{"while (true) ;", {}, {}},
        // nested bodies nest
        Case{"if (a) { while (b || c) { for (;;) { if (d && e && f) { } } } }", {1, 2, 3, 4}, {1, 2}},
        // strings and comments hide braces, keywords and operators
        Case{"if (a) { s = \"} if (x && y) {\"; } // } while (z) {", {1}, {}},
        // so do character literals, also one that holds a double quote
        Case{"if (c == '{') { x(); }", {1}, {}}, Case{"if (c == '}') { if (d) { } }", {1, 2}, {}},
        Case{"if (c == '\"' && d == \"x\" && e) { }", {1}, {2}},
        Case{"if (c == '\\'' || c == '\\\\') { x(); }", {1}, {1}},
        Case{"", {}, {}}, Case{"void f() { }", {}, {}}));

TEST(JavaNestedComplexity, UnbalancedBracesStillGiveAResult) {
  const auto r = nesting("void f() {\n  if (a && b) {\n    x();\n  }\n");
  EXPECT_EQ(r.nested_complexity, "1");
  EXPECT_EQ(branches(r), (std::vector<int>{1}));
}

}  // namespace
