// The one-pass Rust nesting scan's depths, beside the nesting grammar's (the scan is held to the
// grammar on every text in its register entry): constructs that too few '}' leave plain, and
// struct literals, blocks, closures and patterns inside bodies and conditions; a text without a
// construct answered as a lexed one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/rust/rust_measure_scans.hpp"
#include "support/lexed_tokens.hpp"
#include "support/nesting_results.hpp"
#include "support/nesting_scan_agreement.hpp"
#include "support/predicted_trees.hpp"
#include "support/temp_dir.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

const vx_test::NestingScanUnderTest& rust() {
  static const vx_test::NestingScanUnderTest scan{hl::scan_rust_nesting_text,
                                                  hl::rust_nesting_grammar_parser("rust-nested-complexity-grammar"),
                                                  ".rs"};
  return scan;
}

TEST(RustNestingScan, TakesAConstructOnlyWhereEnoughClosersFollow) {
  // The inner if would take the last '}' and leave the outer body open: it is a plain token.
  const auto inner_plain = hl::scan_rust_nesting_text("if a {\n if b {\n x }");
  ASSERT_TRUE(inner_plain.has_value());
  EXPECT_EQ(vx_test::depths(*inner_plain), std::vector<int>({1}));
  const auto both = hl::scan_rust_nesting_text("if a {\n if b {\n x } }");
  ASSERT_TRUE(both.has_value());
  EXPECT_EQ(vx_test::depths(*both), std::vector<int>({1, 2}));
  // A plain '{' counts among the levels the '}' after a construct must close: the first '{'
  // takes the one '}', the if inside it is a plain token; with a second '}' it is taken.
  const auto plain = hl::scan_rust_nesting_text("{ if a {\n x }");
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(vx_test::depths(*plain), std::vector<int>({}));
  const auto taken = hl::scan_rust_nesting_text("{ if a {\n x } }");
  ASSERT_TRUE(taken.has_value());
  EXPECT_EQ(vx_test::depths(*taken), std::vector<int>({1}));
}

// Struct literals, blocks, closures and patterns inside a body or a condition: the body runs
// to the '}' that pairs with its '{', so what follows them is still inside.
class RustNestingDepths : public ::testing::TestWithParam<vx_test::NestingCase> {};

TEST_P(RustNestingDepths, ByScanAndGrammar) {
  const auto& c = GetParam();
  vx_test::expect_nesting(".rs", c);
  const auto by_grammar = rust().by_grammar(c.text);
  EXPECT_EQ(vx_test::depths(by_grammar), c.depths) << c.text;
  EXPECT_EQ(vx_test::branches(by_grammar), c.branches) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RustNestingDepths,
    ::testing::Values(
        // match arms holding struct literals and blocks
        vx_test::NestingCase{"match x {\n A => S { a: 1 },\n B => if c { 2 } else { 3 } }", {1, 2}, {}},
        vx_test::NestingCase{"match x {\n A => { if a { } }\n B => loop { }\n}", {1, 2, 2}, {}},
        vx_test::NestingCase{"match x {\n A => S { a: T { b: 1 } },\n _ => match y { _ => 0 } }", {1, 2}, {}},
        // a struct literal, a plain block, an else's block and a closure's block in a body
        vx_test::NestingCase{"for x in xs {\n let p = P { a: x };\n if p.a { }\n}", {1, 2}, {}},
        vx_test::NestingCase{"if a {\n { inner(); }\n if b { }\n}", {1, 2}, {}},
        vx_test::NestingCase{"if a {\n if b { } else { c }\n if d { }\n}", {1, 2, 2}, {}},
        vx_test::NestingCase{"if a {\n xs.map(|x| { if x { 1 } else { 2 } });\n while b { }\n}", {1, 2, 2}, {}},
        vx_test::NestingCase{"if a {\n let f = move || { x };\n loop { }\n}", {1, 2}, {}},
        vx_test::NestingCase{"if a {\n let g = { || x };\n if b { }\n}", {1, 2}, {}},
        // if let and while let with struct patterns; let chains
        vx_test::NestingCase{"if let Foo { a, b } = x {\n if a { }\n}", {1, 2}, {}},
        vx_test::NestingCase{"while let Some(P { x, .. }) = it.next() {\n for y in x { }\n}", {1, 2}, {}},
        vx_test::NestingCase{"if let S { a, .. } = s && a || b {\n}", {1}, {2}},
        vx_test::NestingCase{"if let &&S { a } = x && y {\n}", {1}, {1}},
        vx_test::NestingCase{"if let Some(a) = x && let S { b } = a {\n if b { }\n}", {1, 2}, {1}},
        // let-else: the else's block is a level of braces
        vx_test::NestingCase{"if a {\n let Some(x) = y else { return; };\n if x { }\n}", {1, 2}, {}},
        // braces inside a condition's parentheses are levels; constructs in them nest in the
        // construct, their operators are not its condition's
        vx_test::NestingCase{"if f(S { a }) {\n if b { }\n}", {1, 2}, {}},
        vx_test::NestingCase{"if xs.any(|x| { x.a && x.b }) && c {\n while d { }\n}", {1, 2}, {1}},
        vx_test::NestingCase{"if xs.iter().any(|x| {\n match x { _ => true }\n}) {\n loop { }\n}", {1, 2, 2}, {}},
        vx_test::NestingCase{"if matches!(k, K::A { .. }) || (k.b() && c) {\n}", {1}, {2}},
        vx_test::NestingCase{"while let Some(p) = it.find(|p| { p.x }) {\n for y in p { }\n}", {1, 2}, {}},
        // a for's pattern with braces runs to its `in`
        vx_test::NestingCase{"for S { a, b } in xs {\n if a { }\n}", {1, 2}, {}},
        vx_test::NestingCase{"for (i, P { x, .. }) in ps.iter().enumerate() {\n while x { }\n}", {1, 2}, {}},
        // a block as the whole condition, or at its start
        vx_test::NestingCase{"if { c } {\n if d { }\n}", {1, 2}, {}},
        vx_test::NestingCase{"while { let x = f(); x > 0 } {\n loop { }\n}", {1, 2}, {}},
        vx_test::NestingCase{"while { if a { b } else { c } } {\n}", {1, 2}, {}},
        vx_test::NestingCase{"if { a } && b {\n}", {1}, {1}},
        // a match guard is a condition of its arm, no construct: the arm's block is a level of
        // braces, and the guard's operators are a conditional of their own
        vx_test::NestingCase{"match x {\n Some(y) if y > 0 => {\n if y > 1 { }\n }\n _ => {}\n}", {1, 2}, {}},
        vx_test::NestingCase{"match x {\n Some(y) if y > 0 && y < 9 => {\n loop { }\n }\n}", {1, 2}, {1}},
        vx_test::NestingCase{"match k {\n A(s) if s == 3 => x,\n B => { if b { } }\n}", {1, 2}, {}},
        vx_test::NestingCase{"match k {\n A(s) if f(|t| { t.a }) => 1,\n _ => match s { _ => 0 },\n}", {1, 2}, {}},
        // an if or a match inside a condition's parentheses is a construct nested in it
        vx_test::NestingCase{"if f(match k {\n A => 1,\n _ => 2,\n}) {\n while a { }\n}", {1, 2, 2}, {}},
        vx_test::NestingCase{"while g(if a && b { 1 } else { 2 }) || c {\n}", {1, 2}, {1, 1}},
        vx_test::NestingCase{"for x in f(match y { _ => xs }) {\n if x { }\n}", {1, 2, 2}, {}},
        vx_test::NestingCase{"match x {\n Some(y) if f(if y { 1 } else { 2 }) => 0,\n _ => 1,\n}", {1, 2}, {}},
        vx_test::NestingCase{"if x == if y { 1 } else { 2 } {\n}", {1}, {}}));

TEST(RustNestingScan, ATextWithoutAConstructAnswersAsALexedOne) {
  const auto& registered = rust();
  EXPECT_EQ(registered.by_registered_parser("fn f() { x.a = g(b); }"),
            registered.by_grammar("fn f() { x.a = g(b); }"));
  EXPECT_THROW(registered.by_registered_parser(std::string(5000, '(')), hl::NestingTooDeep);
  auto token = veltarion::util::CancellationToken::create();
  veltarion::util::CancellationScope scope(token);
  token->cancel();
  EXPECT_THROW(registered.by_registered_parser("fn f() { x.a = g(b); }"), veltarion::util::Interrupted);
  EXPECT_FALSE(token->cancelled());
}

}  // namespace
