// The one-pass Rust nesting scan against the nesting grammar's own parse: the same blocks,
// lines and conditionals on hand-made texts (bodies holding struct literals, blocks and
// closures, `let` and `for` patterns with braces, constructs that too few '}' leave plain,
// conditions that hold closures, braces inside parentheses, a leading block and keywords,
// constructs inside parentheses, match guards, look-alikes), on the fixtures and any folder
// VX_RUST_CORPUS names, on texts stitched from real fragments and on token soups; a table of
// the depths both give; the grammar's parse where the scan declines.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/rust/rust_nesting_scan.hpp"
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

std::string repeated(const std::string& part, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += part;
  return out;
}

class RustNestingScanAgrees : public ::testing::TestWithParam<std::string> {};

TEST_P(RustNestingScanAgrees, WithTheGrammarsParse) {
  EXPECT_TRUE(rust().expect_scan_agrees(GetParam())) << "declined: " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(
    Snippets, RustNestingScanAgrees,
    ::testing::Values(
        "", "fn f() {}", "fn f() -> u8 { 1 }",
        "fn f(a: bool) {\n  if a && b {\n    while c {\n      x();\n    }\n  } else {\n    y();\n  }\n}",
        // else opens nothing: an else-if is a construct beside the first
        "fn f() { if a { 1 } else if b || c { 2 } else { 3 } }",
        "fn f() { for x in xs { loop { if x { break; } } } while let Some(t) = s.pop() { } }",
        "fn f() { 'outer: loop { 'inner: for i in 0..n { continue 'outer; } } }",
        // struct literals, blocks and closures in a body are levels of braces
        "fn f() { match x { A => Foo { a: 1 }, B => if c { 2 } else { 3 } } if d { } }",
        "fn f() { if a { let s = S { x: 1, y: 2 }; if b { } } while c { } }",
        "fn f() { if a { { inner(); } if b { } } }", "fn f() { if a { xs.map(|x| { if x { 1 } else { 2 } }); } }",
        "fn f() { if let Foo { a, b } = x { a } else { b } }",
        "fn f() { match v { Some(x) if x > 0 && x < 9 => 1, _ => match w { _ => 0 } } }",
        // `let` patterns: braces of their own, '&&' inside and right after '=', and broken ones
        "fn f() { while let Some(P { x, .. }) = it.next() && &&x || y { } }", "fn f() { if let &&x { } }",
        "fn f() { if let S { a } b { } }", "fn f() { if let S { a; } = x { } }", "fn f() { if let S { { } } }",
        "fn f() { if let A = b && let C { d } = e { } } if let = { }", "fn f() { let Some(x) = y else { return }; }",
        "if a { { } if b { }", "{ if a { } { }", "} { if a { } } {",
        // too few '}' after a construct's '{' to close it and the bodies around: a plain token
        "fn f() { if a { if b { }", "if a { if b { x } y", "if a { match b {", "match x { } }", "} if a { } }",
        "loop { loop { loop { } }", "if a { while b { } } } } for x in y { }",
        // conditions: closures, operand starts, braces and keywords they hold, and what ends them
        "fn f() { if v.iter().any(|x| x.a && x.b || !x.c) { } }",
        "fn f() { if || a && b { } while move || c || d { } if (a, &&b) == c && d { } }",
        "fn f() { if x = &&y || [&&z] == w && <&&T>::f() { } }", "fn f() { if f(a, || b) && g(c: || d) { } }",
        "fn f() { if a } b { c } } }", "fn f() { if if a { } }", "fn f() { match match x { } y { } }",
        "fn f() { if a; { } while b for c { } loop x { } for { } }", "fn f() { while a loop { } }",
        "fn f() {\n  if a\n      && b\n      || c {\n  }\n}",
        // look-alikes the grammar claims first: `for <` and an `impl … for` header
        "fn f<F>(f: F) where F: for<'a> Fn(&'a u8) { for x in y { } }",
        "fn f() { impl T for S { fn g() { if a { } } } }", "fn f() { if a { impl X } for y { } } }",
        "fn f() { if a { impl X } for y { } }", "impl A; for x in y { } impl B { } for z in w { }",
        // macros, strings and comments
        "fn f() { vec![if x { 1 } else { 2 }]; m! { if a { } } println!(\"{}\", if b { c } else { d }); }",
        "fn f() { if a { s = \"} if x {\"; c = '}'; } /* { */ // if a {\n}",
        "fn f() { let r = r#\"} while {\"#; if a { /* } */ } /*! { */ }",
        // braces inside a condition's parentheses, a block that begins it, a for's pattern; and
        // broken ones: parentheses that do not close, braces that do not pair, no `in`
        "fn f() { if f(S { a }) && g(|x| { if x { } }) { } while (a, { b }) == c { } }",
        "fn f() { if f(S { a } { } } if f(a { } ) { } if (a { } if (a)) { } if a) { } }",
        "fn f() { if { c } { } while { let x = y(); x } && z { } if { } && { } match { x } { } }",
        "fn f() { if f({ if a { } }) { } if f({ for x in y { } }) { } if { if a { } } { } if f({ for }) { } }",
        "fn f() { for S { a, b } in xs { } for (i, P { x }) in ys { } for x { } for S { a in b { } }",
        "fn f() { for x in { xs } { } for x in f(|y| { y }) { } for a in b in c { } for S { ; } in d { } }",
        "if f(|| { x }) { } } if (|| a) || (&&b) { }", "if (({ { } })) { } {",
        // a match guard's `=>` ends the reading of parentheses: arms after it with struct
        // patterns do not make one long condition running on into the next function
        "fn b() -> B { match &c.o() {\n Ok(O { s, .. }) if s == 3 => B::X,\n Ok(O { s, .. }) if s == 6 => B::Y,\n"
        " _ => B::U,\n } }\nfn g() -> B { if f(a => b) && (c => || d) { } h() }",
        // guards whose condition does not end at its arrow, and constructs in parentheses that
        // take no body
        "fn f() { match x { A if => 1, B if (c => 2, } }",
        "fn f() { match x { A if => 1, D if e {} => 4, E if f(g) => 5 } }",
        "fn f() { if f(if) { } if f(if a) { } if a => { } while f(loop { }) { } }",
        // an if that reads as a construct is one, though braces running on could make it a guard
        "if f({ x }) { s }) if s => 1,",
        "fn f() { if f(if a { if b { } } else { }, match c { D if e && g => { }, _ => h }) { } }"));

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

TEST(RustNestingScan, AgreesWithTheGrammarOnFixturesAndCorpus) {
  rust().expect_agreement_on_fixtures();
  const auto wanted = [](const std::filesystem::path& p) { return p.extension() == ".rs"; };
  for (const auto& file : vx_test::fixtures_and_corpus(wanted, "VX_RUST_CORPUS")) {
    const std::string text = vx_test::read_file(file.string());
    const auto scanned = hl::scan_rust_nesting_text(text);
    ASSERT_TRUE(scanned.has_value()) << file;
    EXPECT_EQ(*scanned, rust().by_grammar(text)) << file;
  }
}

TEST(RustNestingScan, LeavesRunawayNestingToTheGrammar) {
  rust().expect_declined({repeated("loop {\n", 401) + repeated("}\n", 401)});
  EXPECT_TRUE(rust().expect_scan_agrees(repeated("loop {\n", 399) + repeated("}\n", 399)));
}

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
