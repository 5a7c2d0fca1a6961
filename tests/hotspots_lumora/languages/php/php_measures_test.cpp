// The PHP complexity and nesting grammars: which tokens are decision points, the trees the
// nesting grammar builds for its constructs in the brace and the colon form, and the blocks,
// depths and counted operators the nesting measure reads from them.
#include <string>
#include <utility>
#include <vector>

#include <antlr4-runtime.h>

#include "PHPNestedComplexityLexer.h"
#include "PHPNestedComplexityParser.h"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/languages/php/php_listeners.hpp"
#include "hotspots_lumora/languages/php/php_literals.hpp"
#include "hotspots_lumora/languages/php/php_measure_tokens.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "support/grammar_tokens.hpp"
#include "support/listener_results.hpp"
#include "support/nesting_results.hpp"
// After the grammar headers, as elsewhere.
#include <gtest/gtest.h>

namespace hr = hotspots_lumora::recommendations;
namespace hc = hotspots_lumora::recommendations::complexity;
namespace gen = hotspots_lumora::languages::generated;
namespace hl = hotspots_lumora::languages;

namespace {

int decisions(const std::string& text) {
  const auto parser = hr::complexity_parser_for(".php");
  EXPECT_NE(parser, nullptr);
  return (*parser)("a.php", text);
}

struct DecisionCase {
  const char* text;
  int decisions;
};

class PhpDecisions : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(PhpDecisions, CountsEachDecisionToken) {
  EXPECT_EQ(decisions(GetParam().text), GetParam().decisions) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Snippets, PhpDecisions,
    ::testing::Values(
        DecisionCase{"", 0}, DecisionCase{" // if\n/* for\n while */ ", 0}, DecisionCase{"}", 0},
        DecisionCase{"if ($a == 1 && $b == 2 || $c == 3) { }", 3},
        // a for is one loop, never also a conditional
        DecisionCase{"for ($i = 0; $i < 3; $i++) { }", 1},
        DecisionCase{"if ($a) { } else if ($b) { }", 2}, DecisionCase{"if ($a) { } elseif ($b) { }", 2},
        DecisionCase{"if ($a) { } else { }", 1},
        DecisionCase{"if ($a): x(); elseif ($b): y(); endif;", 2},
        DecisionCase{"foreach ($xs as $x) { } while ($b) { } do { } while ($c);", 3},
        DecisionCase{"switch ($x) { case 1: break; case 2: default: }", 2},
        DecisionCase{"try { f(); } catch (A $e) { } catch (B $e) { } finally { }", 2},
        DecisionCase{"throw new E(); goto end; return 1;", 2},
        // word operators, ternaries, null-coalescing and match arms are no decisions
        DecisionCase{"$a and $b or $c xor $d; $x ? 1 : 2; $y ?? $z; $q ?\?= 1; $o?->p;", 0},
        DecisionCase{"match ($x) { 1 => 'a', default => 'b' };", 0},
        // a "#" comment's words do not count; an attribute's "#[" is no comment
        DecisionCase{"# if this, for that\n", 0}, DecisionCase{"# if ($x) and while ($y) || $z\nreturn 1;", 0},
        DecisionCase{"#[A(1)] if ($a) { }", 1}, DecisionCase{"# x ?> <?php if ($a) { }", 1},
        // keywords in any letter case, and only whole words
        DecisionCase{"IF ($a) { } For Foreach format iffy $if", 3}, DecisionCase{"ElseIf ($a && $b) WHILE", 3},
        DecisionCase{"$o->if(1);", 1},
        // a command's words, and the data after __halt_compiler(), do not count
        DecisionCase{"$o = `if [ -f x ]; then {$a}; fi`;", 0}, DecisionCase{"x(); __halt_compiler(); if ($a) { }", 0},
        // keywords in one-line strings do not count, and nor do those between two slashes
        DecisionCase{"$s = \"if while\"; $t = 'for';", 0}, DecisionCase{"$x = $a / 2 && 1; $y = $b / 3;", 0},
        DecisionCase{"$x = $a / 2; // if", 1}));

// The tree below `method`, rule[children] with the `expression` and `complexity` wrappers
// left out and terminals by their text.
std::string nesting_tree(const std::string& text) {
  return vx_test::with_parse_tree<gen::PHPNestedComplexityLexer, gen::PHPNestedComplexityParser>(
      text, [](gen::PHPNestedComplexityParser& p) { return p.method(); },
      [](auto& parser, auto* tree) {
        return vx_test::rule_tree(tree, parser.getRuleNames(), {"expression", "complexity"});
      });
}

// The construct rules of a tree, in order, each with its nesting depth.
void constructs_of(antlr4::tree::ParseTree* node, const std::vector<std::string>& rules, int depth,
                   std::string& out) {
  auto* rule = dynamic_cast<antlr4::ParserRuleContext*>(node);
  if (rule == nullptr) return;
  const bool construct = rules[rule->getRuleIndex()] == "complexity";
  if (construct) {
    auto* form = static_cast<antlr4::ParserRuleContext*>(rule->children.front());
    if (!out.empty()) out += ' ';
    out += rules[form->getRuleIndex()] + "@" + std::to_string(depth);
  }
  for (auto* child : rule->children) constructs_of(child, rules, depth + (construct ? 1 : 0), out);
}

std::string constructs(const std::string& text) {
  return vx_test::with_parse_tree<gen::PHPNestedComplexityLexer, gen::PHPNestedComplexityParser>(
      text, [](gen::PHPNestedComplexityParser& p) { return p.method(); },
      [](auto& parser, auto* tree) {
        std::string out;
        constructs_of(tree, parser.getRuleNames(), 0, out);
        return out;
      });
}

struct TreeCase {
  const char* text;
  const char* tree;
};

class PhpNestingTrees : public ::testing::TestWithParam<TreeCase> {};

TEST_P(PhpNestingTrees, ConstructsAndTheirBodies) {
  EXPECT_EQ(nesting_tree(GetParam().text), GetParam().tree) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Snippets, PhpNestingTrees,
    ::testing::Values(
        TreeCase{"", "method[<EOF>]"},
        TreeCase{"if ($a && $b) { x(); }",
                 "method[if_clause[if some_condition[( conditions[$a] conditions[conditional_operator[&&]] "
                 "conditions[$b] )] complexity_body[multi_line_conditional_expression[{ anything[x] anything[(] "
                 "anything[)] anything[;] }]]] <EOF>]"},
        TreeCase{"if ($a): x(); endif;",
                 "method[alternate_if[if some_condition[( conditions[$a] )] : anything[x] anything[(] anything[)] "
                 "anything[;] endif] anything[;] <EOF>]"},
        // without its end keyword the colon form is an if whose one-statement body starts at ":"
        TreeCase{"if ($a): x();",
                 "method[if_clause[if some_condition[( conditions[$a] )] complexity_body[plain_line[: x ( ) ;]]] "
                 "<EOF>]"},
        TreeCase{"do { } while ($a);",
                 "method[do_while_loop[do multi_line_conditional_expression[{ }] while some_condition[( "
                 "conditions[$a] )]] anything[;] <EOF>]"},
        TreeCase{"for (;;) { }",
                 "method[for_loop[for ( for_loop_part[] ; for_loop_part[] ; for_loop_condition[] ) "
                 "complexity_body[multi_line_conditional_expression[{ }]]] <EOF>]"},
        TreeCase{"foreach ($m as $k => $v) { }",
                 "method[for_each_loop[foreach ( for_each_loop_part[$m] as for_loop_condition[conditions[$k] "
                 "conditions[=] conditions[>] conditions[$v]] ) complexity_body[multi_line_conditional_expression[{ "
                 "}]]] <EOF>]"},
        // a ":" before "as" makes no loop, and a header with one ";" no for
        TreeCase{"foreach (A::all() as $x) { }",
                 "method[anything[foreach] anything[(] anything[A] anything[:] anything[:] anything[all] anything[(] "
                 "anything[)] anything[as] anything[$x] anything[)] block_expression[{ }] <EOF>]"},
        TreeCase{"for (;) { }", "method[anything[for] anything[(] anything[;] anything[)] block_expression[{ }] <EOF>]"},
        TreeCase{"switch ($x): case 1: endswitch;",
                 "method[alternate_switch[switch some_condition[( conditions[$x] )] : anything[case] anything[1] "
                 "anything[:] endswitch] anything[;] <EOF>]"},
        TreeCase{"switch ($x): case 1:",
                 "method[anything[switch] anything[(] anything[$x] anything[)] anything[:] anything[case] anything[1] "
                 "anything[:] <EOF>]"},
        // a body ending inside braces would leave a "}" unpaired: the while is no construct
        TreeCase{"while ($a) if ($b) { x; }",
                 "method[anything[while] anything[(] anything[$a] anything[)] if_clause[if some_condition[( "
                 "conditions[$b] )] complexity_body[multi_line_conditional_expression[{ anything[x] anything[;] }]]] "
                 "<EOF>]"},
        TreeCase{"if ($a) } ;",
                 "method[if_clause[if some_condition[( conditions[$a] )] complexity_body[plain_line[} ;]]] <EOF>]"},
        TreeCase{"if () x;", "method[anything[if] anything[(] anything[)] anything[x] anything[;] <EOF>]"}));

struct ConstructCase {
  const char* text;
  const char* constructs;
};

class PhpNestingConstructs : public ::testing::TestWithParam<ConstructCase> {};

TEST_P(PhpNestingConstructs, FormsAndDepths) {
  EXPECT_EQ(constructs(GetParam().text), GetParam().constructs) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Snippets, PhpNestingConstructs,
    ::testing::Values(
        ConstructCase{"if ($a) { x; } else if ($b) { y; } else { z; }", "if_clause@0 if_clause@0 else_clause@0"},
        ConstructCase{"if ($a) { x; } elseif ($b) { y; } else { z; }", "if_clause@0 elseif_clause@0 else_clause@0"},
        ConstructCase{"if ($a) x; else if ($b) y; else z;", "if_clause@0 else_clause@0 else_clause@0"},
        ConstructCase{"if ($a): if ($b): x; endif; endif;", "alternate_if@0 alternate_if@1"},
        ConstructCase{"if ($a): if ($b): x; endif;", "alternate_if@0 if_clause@1"},
        ConstructCase{"if ($a): x; elseif ($b): y; else: z; endif;", "alternate_if@0 elseif_clause@1 else_clause@1"},
        ConstructCase{"foreach ($xs as $x): for ($i = 0; $i < 2; $i++): while ($b): x; endwhile; endfor; "
                      "endforeach;",
                      "alternate_foreach@0 alternate_for@1 alternate_while@2"},
        ConstructCase{"switch ($x) { case 1: { y; } if ($a) { } }", "switch_clause@0 if_clause@1"},
        ConstructCase{"try { if ($a) { } } catch (E $e) { if ($b) { } }", "if_clause@0 if_clause@0"},
        ConstructCase{"do x(); while ($a); y();", "while_loop@0"},
        ConstructCase{"elseif ($a) { } else { }", "elseif_clause@0 else_clause@0"},
        // a "{" after "#" is a brace like any other
        ConstructCase{"# {\n if ($a) { } }", "if_clause@0"}));

hc::NestingResult nesting(const std::string& text) { return vx_test::nesting_of(".php", text); }

using vx_test::branches;
using vx_test::depths;

struct NestingCase {
  const char* text;
  std::vector<int> depths;
  std::vector<int> branches;
};

class PhpNestedConstructs : public ::testing::TestWithParam<NestingCase> {};

TEST_P(PhpNestedConstructs, BlocksAndCountedOperators) {
  const auto r = nesting(GetParam().text);
  EXPECT_EQ(depths(r), GetParam().depths) << GetParam().text;
  EXPECT_EQ(branches(r), GetParam().branches) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Snippets, PhpNestedConstructs,
    ::testing::Values(
        NestingCase{"if ($a) { foreach ($xs as $x) { while ($b || $c) { y(); } } }", {1, 2, 3}, {1}},
        NestingCase{"if (($a || $b) && !$c) { }", {1}, {2}}, NestingCase{"$ok = $x && $y;", {}, {}},
        NestingCase{"if ($a and $b) { }", {1}, {}},
        // operators of the first two for-header parts are plain tokens, of the third counted
        NestingCase{"for ($i = 0 && 1; $i < 2 && $j; $i++ || $k) { }", {1}, {1}},
        NestingCase{"if ($a): if ($b && $c): x; endif; endif;", {1, 2}, {1}},
        NestingCase{"do { if ($a) { } } while ($b && $c);", {1, 2}, {1}}));

hc::NestingResult nesting_by_grammar(const std::string& text) {
  static const auto grammar =
      hc::nested_parser_for<hl::PhpNestedComplexityTextLexer, gen::PHPNestedComplexityParser,
                            hl::PHPNestedComplexityCounter>("php-nested-complexity-grammar");
  return (*grammar)("a.php", text);
}

// A text the one-pass scan declines that ends inside braces (a buffer being typed) is read by
// the table row as the grammar reads it with them closed after its last token (that the scan
// and the row answer as the grammar elsewhere the fast-path register holds).
TEST(PhpNesting, ATextEndingInsideBracesIsReadWithThemClosed) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"if ({ $a): x(); endif;", "if ({ $a): x(); endif;}"},
      {"if ($a) {\n  while ($b && $c) {\n    x(); /* } */\n", "if ($a) {\n  while ($b && $c) {\n    x();}} /* } */\n"},
  };
  for (const auto& [text, closed] : cases) {
    EXPECT_FALSE((hl::scan_nesting_text<hl::PhpNestingTokens, hl::PhpNestedComplexityTextLexer>(text).has_value())) << text;
    EXPECT_EQ(nesting(text), nesting_by_grammar(closed)) << text;
  }
}

}  // namespace
