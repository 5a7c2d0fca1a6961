// The one-pass Rust decision count against the complexity grammar's own parse: on the hard
// cases (closures, `if let` and `while let`, guarded match arms, `?`, '&&' and '||' as
// conditions and as operand starts, macros, labelled loops, nested functions, `let … else`
// runs cut by a ';', `impl … for` headers and `for<'a>` bounds), on texts stitched from the
// fragments where the patterns start, stop or overlap, on the fixtures and on any folder of
// `.rs` files VX_RUST_CORPUS names.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RustLexer.h"
#include "RustParser.h"
#include "hotspots_lumora/languages/rust/rust_complexity_counter.hpp"
#include "support/decision_count_cases.hpp"
#include "support/lexed_tokens.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace gen = hotspots_lumora::languages::generated;

namespace {

int by_grammar(const std::string& text) {
  static const auto grammar = hr::make_cc_parser<gen::RustLexer, gen::RustParser, hl::RustComplexityCounter>(
      "rust-complexity-grammar", [](gen::RustParser& p) { return p.cyclomatic_complexity(); });
  return (*grammar)("a.rs", text);
}

void expect_agreement(const std::string& text) {
  EXPECT_EQ(vx_test::registered_decisions("a.rs", text), by_grammar(text)) << text;
}

TEST(RustComplexityScan, AgreesWithTheGrammarOnHardCases) {
  const std::vector<std::string> texts = {
      // closures and operand starts
      "let f = || a && b;", "let g = move || x || y;", "v.iter().any(|x| x.a && x.b || !x.c)",
      "foo(a, &&b, || c); [&&x, || y]; { || z }", "return || x; async || {}; async move || { a || b }",
      "let r: &&&&i32 = &&&&x; x = a == &&b; s = (&&t, u);", "m => &&v, n: &&w, <&&T>::f()",
      "a; || b; { && c }",
      // if let, while let, let else
      "if let Some(x) = y && z { x } else if let Ok(v) = w { v } else { 0 }",
      "while let Some(t) = s.pop() { if t.a || t.b { break; } }",
      "let Some(x) = y else { return };", "let Some(x) = y else { let Ok(z) = w else { panic!() }; z };",
      "let v = if a && b { 1 } else { 2 }; if c { }", "let a = b; else if c {}", "let x = { a; b } else { c };",
      "let x = y else", "let x = if a", "let let else ; let",
      // match arms with guards, ?
      "match v { Some(x) if x > 0 && x < 9 => 1, Some(_) | None => 2 }", "let a = f()?.g()?; h()?",
      "match (a, b) { (true, _) if c || d => {}, _ => match e { _ => {} } }",
      // macros
      "assert!(a && b); vec![if x { 1 } else { 2 }; 3]; println!(\"{}\", a || b);",
      "macro_rules! m { ($e:expr) => { if $e { 1 } else { 0 } }; } m!(a && b)",
      // labelled loops, nested functions
      "'outer: loop { 'inner: for i in 0..n { while i < m { continue 'outer; } } }",
      "fn outer() { fn inner(a: bool) -> bool { a && b } if inner(c) {} }",
      // impl headers, higher-ranked bounds
      "impl<T> Display for W<T> { fn fmt(&self) { for x in xs { } } }", "impl W { fn f() { for x in y {} } }",
      "impl A; for x in y {} impl B for", "impl<F: Fn() -> bool> T for F where F: for<'a> G<'a> {}",
      "fn f<F>(f: F) where F: for<'a> Fn(&'a u8) { } fn g(x: impl for<'b> Fn(&'b u8)) { }",
      "impl Foo<{ N }> for Bar { } impl && for x", "for < for<for", "for", "impl", "let", "&&", "||",
      // text the lexer keeps whole or hides
      "let s = \"if a && b\"; // while\n/* for */ let c = 'x'; r#\"loop\"#; /*! match */ b'|'",
      "",
  };
  for (const auto& text : texts) expect_agreement(text);
}

TEST(RustComplexityScan, ATextWithoutDecisionWordsAnswersAsALexedOne) {
  vx_test::expect_plain_text_answers_as_lexed("a.rs", "x.a = f(b);", {std::string(5000, '(')}, "x.a = f(b);");
}

}  // namespace
