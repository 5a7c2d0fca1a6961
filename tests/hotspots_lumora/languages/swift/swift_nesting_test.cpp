// The Swift nesting grammar: the trees it builds for its constructs, and the blocks, depths
// and counted operators the nesting measure reads from them.
#include <string>
#include <vector>

#include <antlr4-runtime.h>

#include "SwiftNestedComplexityLexer.h"
#include "SwiftNestedComplexityParser.h"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "support/grammar_tokens.hpp"
#include "support/listener_results.hpp"
#include "support/nesting_results.hpp"
// After the grammar headers, as elsewhere.
#include <gtest/gtest.h>

namespace hc = hotspots_lumora::recommendations::complexity;
namespace gen = hotspots_lumora::languages::generated;

namespace {

std::string nesting_tree(const std::string& text) {
  return vx_test::with_parse_tree<gen::SwiftNestedComplexityLexer, gen::SwiftNestedComplexityParser>(
      text, [](gen::SwiftNestedComplexityParser& p) { return p.method(); },
      [](auto& parser, auto* tree) {
        // the wrappers of constructs and condition tokens left out
        return vx_test::rule_tree(tree, parser.getRuleNames(), {"expression", "complexity", "conditions"});
      });
}

struct TreeCase {
  const char* text;
  const char* tree;
};

class SwiftNestingTrees : public ::testing::TestWithParam<TreeCase> {};

TEST_P(SwiftNestingTrees, ConstructsAndTheirBodies) {
  EXPECT_EQ(nesting_tree(GetParam().text), GetParam().tree) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Snippets, SwiftNestingTrees,
    ::testing::Values(
        TreeCase{"", "method[<EOF>]"},
        // an else-if chain: the if, a plain else, a second if and the final else, side by side
        TreeCase{"if a { } else if b { } else { }",
                 "method[if_clause[if some_condition[a] multi_line_conditional_expression[{ }]] anything[else] "
                 "if_clause[if some_condition[b] multi_line_conditional_expression[{ }]] "
                 "else_clause[else multi_line_conditional_expression[{ }]] <EOF>]"},
        TreeCase{"guard let x = y else { return }",
                 "method[anything[guard] anything[let] anything[x] anything[=] anything[y] "
                 "else_clause[else multi_line_conditional_expression[{ anything[return] }]] <EOF>]"},
        // parentheses give a condition no structure; its operators are counted at any depth
        TreeCase{"while (a || b) && c { }",
                 "method[while_loop[while some_condition[( a conditional_operator[||] b ) conditional_operator[&&] c] "
                 "multi_line_conditional_expression[{ }]] <EOF>]"},
        TreeCase{"for x in xs where x > 0 { }",
                 "method[for_each_loop[for for_each_loop_part[x] in for_loop_condition[xs where x > 0] "
                 "multi_line_conditional_expression[{ }]] <EOF>]"},
        // the condition of repeat-while is its first token; the rest follows as plain tokens
        TreeCase{"repeat { } while a && b",
                 "method[repeat_while_loop[repeat multi_line_conditional_expression[{ }] while some_condition[a]] "
                 "anything[&&] anything[b] <EOF>]"},
        TreeCase{"switch v { case 1: if a { } default: break }",
                 "method[switch_clause[switch some_condition[v] multi_line_conditional_expression[{ anything[case] "
                 "anything[1] anything[:] if_clause[if some_condition[a] multi_line_conditional_expression[{ }]] "
                 "anything[default] anything[:] anything[break] }]] <EOF>]"},
        // constructs that cannot be completed are plain tokens; other braces are plain blocks
        TreeCase{"{ if a }", "method[block_expression[{ anything[if] anything[a] }] <EOF>]"},
        TreeCase{"for i", "method[anything[for] anything[i] <EOF>]"},
        TreeCase{"xs.map { $0 }",
                 "method[anything[xs] anything[.] anything[map] block_expression[{ anything[$] anything[0] }] <EOF>]"}));

hc::NestingResult nesting(const std::string& text) { return vx_test::nesting_of(".swift", text); }

using vx_test::branches;
using vx_test::depths;
using vx_test::NestingCase;

class SwiftNestedConstructs : public ::testing::TestWithParam<NestingCase> {};

TEST_P(SwiftNestedConstructs, BlocksAndCountedOperators) { vx_test::expect_nesting(".swift", GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Snippets, SwiftNestedConstructs,
    ::testing::Values(
        NestingCase{"if a { } else if b { } else { }", {1, 1, 1}, {}},
        NestingCase{"func f() { guard let x = y else { return } }", {1}, {}},
        NestingCase{"switch v { case 1: if a && b { } default: break }", {1, 2}, {1}},
        NestingCase{"if a { } else if b || c { }", {1, 1}, {1}},
        NestingCase{"let ok = x && y", {}, {}},
        NestingCase{"items.forEach { if $0 > 0 { n += 1 } }", {1}, {}},
        NestingCase{"let s = \"}\"; if a { b }", {1}, {}}, NestingCase{"", {}, {}},
        // a keyword's letters inside a name with letters beyond ASCII are no construct
        NestingCase{"çif(a)\ngrößefor x in xs { }\nif été && ö { whileß(b) }", {1}, {1}},
        // a conditional compilation line opens no construct and its operators count nowhere:
        // the if after it keeps its own nesting
        NestingCase{"#if os(iOS) || os(tvOS) || DEBUG\nif a { if b { } }\n#elseif os(macOS) && X\nif c && d { }\n#endif",
                    {1, 2, 1}, {1}}));

TEST(SwiftNesting, BlocksAndConditionalsOfAFunction) {
  const auto r = nesting(
      "func check(values: [Int], limit: Int) -> Int {\n"
      "  var count = 0\n"
      "  for v in values where v > 0 {\n"
      "    if v > limit && limit > 0 || v == 0 {\n"
      "      while count < limit {\n"
      "        count += 1\n"
      "      }\n"
      "    } else {\n"
      "      count -= 1\n"
      "    }\n"
      "  }\n"
      "  return count\n"
      "}\n");
  EXPECT_EQ(r.nested_complexity, "3");
  EXPECT_EQ(depths(r), (std::vector<int>{1, 2, 3, 2}));
  EXPECT_EQ(r.nesting_shape, (std::vector<hc::ShapeEntry>{{9, 1}, {5, 2}, {3, 3}, {3, 2}}));
  ASSERT_EQ(r.complex_conditionals.size(), 1u);
  EXPECT_EQ(r.complex_conditionals[0].start_line, 4);
  EXPECT_EQ(r.complex_conditionals[0].end_line, 4);
  EXPECT_EQ(r.complex_conditionals[0].branches, 2);
}

TEST(SwiftNesting, UnbalancedBracesStillGiveAResult) {
  const auto r = nesting("func f() {\n  if a && b {\n    x()\n  }\n");
  EXPECT_EQ(r.nested_complexity, "1");
  EXPECT_EQ(branches(r), (std::vector<int>{1}));
}

}  // namespace
