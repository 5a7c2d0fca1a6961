// Function bodies and the blocks inside them that the fast stage of the Rust scan passes over
// as one run of tokens: the functions the scan's listener reads (names, spans, body texts,
// arguments, test and trait-impl marks) and those the cohesion listener reads from the same
// tree are those of the grammar's token-by-token reading, which the same parse gives with a
// parse listener attached. Modules, impls, traits and blocks at the top level hold
// declarations and are read as written.
#include <string>
#include <vector>

#include <antlr4-runtime.h>

#include "RustParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/rust/rust_cohesion_properties_listener.hpp"
#include "hotspots_lumora/languages/rust/rust_function_listener.hpp"
#include "hotspots_lumora/languages/rust/rust_lexer.hpp"
#include "hotspots_lumora/languages/rust/rust_scan_parser.hpp"
#include "hotspots_lumora/languages/lexing/stream_tokens.hpp"
#include "support/passed_runs.hpp"
// After the grammar headers, as elsewhere.
#include <gtest/gtest.h>

namespace hl = hotspots_lumora::languages;

namespace {

const auto kStart = [](hl::RustScanParser& p) { return p.translationunit(); };

TEST(RustPassedBodies, TheScanFindsTheFunctionsOfTheGrammarsReading) {
  const std::vector<vx_test::PassedCase> cases{
      {"nested blocks and a match",
       "fn f(a: i32) -> i32 {\n    if a > 0 { while a > 1 { a -= 1; } }\n    match a { 0 => { 1 } _ => 2 }\n}\n", true},
      {"impls, traits and modules around bodies",
       "struct S { x: u8, y: Vec<u8> }\nimpl S {\n    pub fn new() -> Self { S { x: 0, y: vec![] } }\n"
       "    fn e(&self) {}\n}\n"
       "impl<T> From<T> for S where T: Into<u8> { fn from(t: T) -> S { let _ = { t }; S::new() } }\n"
       "trait Tr { fn d(&self) -> u8 { 0 } fn n(&self); }\nmod m { pub fn g(x: &mut [u8; 4]) { x[0] = 1; } }\n",
       true},
      {"braces in strings, characters and lifetimes",
       "fn s<'a>(v: &'a str) -> &'a str { let c = '}'; let r = r#\"}{\"#; println!(\"{}{{\", \"}\"); v }\n"
       "fn t() { let b = b'{'; }\n",
       true},
      {"closures, local functions and items in a body",
       "fn outer() {\n    fn inner(x: u8) -> u8 { x }\n    let c = |y: u8| { y + 1 };\n    struct L { z: u8 }\n"
       "    impl L { fn m(&self) { } }\n}\nfn next(k: u64) { }\n",
       true},
      {"a test module, and functions in the blocks of a macro",
       "#[cfg(test)]\nmod tests {\n    use super::*;\n    #[test]\n"
       "    fn works() { assert_eq!(f(1), 1); { let _ = 2; } }\n}\n"
       "macro_rules! m { () => { fn hidden() { } } }\n",
       true},
      {"no body at all", "use std::io;\nconst N: usize = 3;\nstruct U;\n", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ((vx_test::passing_unlike_reading<hl::RustTokensLexer, hl::RustScanParser, hl::RustFunctionListener,
                                               hl::cohesion::RustCohesionPropertiesListener>(c.text, c.passes, kStart)),
              "")
        << c.what;
  }
}

}  // namespace
