// The Rust file scan with its choices at functions, impls, modules, traits and test modules
// predicted over a text whose bodies are passed over: the same trees as the generated parser's
// two-stage parse, so the same functions, types, fields and parameters.
#include <antlr4-runtime.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RustLexer.h"
#include "RustParser.h"
#include "hotspots_lumora/languages/rust/rust_scan_parser.hpp"
#include "support/predicted_trees.hpp"
#include "support/temp_dir.hpp"
#include <gtest/gtest.h>

namespace gen = hotspots_lumora::languages::generated;
using hotspots_lumora::languages::RustScanParser;

namespace {

template <class Parser>
vx_test::TwoStageTree tree_of(const std::string& text) {
  return vx_test::two_stage_tree<gen::RustLexer, Parser>(
      text, [](auto& p) -> antlr4::ParserRuleContext* { return p.translationunit(); }, {"expression", "anything"});
}

void expect_grammars_tree(const std::string& text) {
  const vx_test::TwoStageTree predicted = tree_of<RustScanParser>(text);
  const vx_test::TwoStageTree engine = tree_of<gen::RustParser>(text);
  EXPECT_EQ(predicted.tree, engine.tree) << text;
  EXPECT_EQ(predicted.full_pass, engine.full_pass) << text;
}

TEST(RustScanPrediction, GivesTheGrammarsTrees) {
  const std::vector<std::string> texts = {
      "",
      "fn f() { if a { b } else { c } }\nimpl A { fn g(&self) -> u8 { 1 } }\n",
      "mod m { trait T { fn d(&self) { } fn e(&self); } impl<T> T for S<T> where T: Copy { fn x() { } } }\n",
      "#[cfg(test)]\nmod tests { #[test] fn t() { assert_eq!(1, 1); } }\n",
      // a body holding functions, structs and blocks of every kind
      "fn f() { fn g() { struct S { a: u8 } } let x = { 1 }; match y { A => { }, _ => { } } }\n",
      // a head holding blocks: a const generic's default or argument is read, a closure's body passed over
      "fn f<const N: usize = { 3 }>() { }\nfn g<T: Tr<{ N }>>(x: [u8; { 4 }]) { }\nfn h<const M: usize = { a < b }>() { }\n",
      "fn f(cb: impl Fn() -> u8) -> impl Fn() { || { 1 } }\n",
      // a declaration without a body, an unclosed body, brackets that cross
      "trait T { fn f(&self); }\nfn g() {\n", "fn f() { a ) b }\nfn g() { ( }\nimpl A { fn h() { [ ) ] } }\n",
      "} fn k() { }\n", "impl A {\n", "struct A;\nstruct B { x: u8 }\nimpl B { fn f(&self) { } }\n",
  };
  for (const auto& text : texts) expect_grammars_tree(text);
}

TEST(RustScanPrediction, GivesTheGrammarsTreesOnTokenSoups) {
  const std::vector<std::string> words = {"fn f()", "fn", "{",      "}",    "{", "}", "(", ")",  "[",      "]",
                                          "impl A", "mod m", "trait T", "#[cfg(test)]", "=", ",", "<", ">", "struct S",
                                          ";",      "-> u8", "where T: C", "x", "enum E", "\n"};
  for (const auto& text : vx_test::token_soups(words, 1500)) {
    expect_grammars_tree(text);
    if (::testing::Test::HasFailure()) break;
  }
}

TEST(RustScanPrediction, GivesTheGrammarsTreesOnFixtures) {
  for (const auto& entry : std::filesystem::directory_iterator(std::string(VX_FIXTURES_DIR) + "/rust")) {
    expect_grammars_tree(vx_test::read_file(entry.path().string()));
  }
}

}  // namespace
