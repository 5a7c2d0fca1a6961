// The Rust file scan with its choices at functions, impls, modules, traits and test modules
// predicted over a text whose bodies are passed over: the same trees as the generated parser's
// two-stage parse, so the same functions, types, fields and parameters.
#include <antlr4-runtime.h>

#include <cstdlib>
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

// Function heads the declaration reads or does not: parameters of every form (self, patterns,
// function pointers, attributes, groups in types), generics, result types and where clauses,
// each also cut short or spoilt.
TEST(RustScanPrediction, GivesTheGrammarsTreesAtFunctionHeads) {
  const std::vector<std::string> heads = {
      "fn f()", "fn f(,)", "fn f(self)", "fn f(&self)", "fn f(&'a mut self)", "fn f(mut self: Box<Self>)",
      "fn f(&mut self: T)", "fn f(#[a] self, #[b] x: u8)", "fn f(#[a(b)] #[c] &self)", "fn f(#[a] x: u8,)",
      "fn f(a: u8, b: &mut Vec<u8>, c: [u8; 4], d: (u8, u16), e: impl Fn(u8) -> bool)",
      "fn f((a, b): (u8, u8), (c, (d, e,)): T)", "fn f(() : T)", "fn f(mut a: u8, &b: &u8, ref c: u8)",
      "fn f(S { a, b }: S, [x, y]: [u8; 2], _: u8, A(b): A)", "fn f(a: fn(u8) -> u8, b: &dyn fn() -> Vec<(u8, u16)>)",
      "fn f(a: fn(u8, u16) -> u8)", "fn f(a: fn(u8,) -> u8)", "fn f(a: fn() ->)", "fn f(a: fn() -> { })",
      "fn f(a: Box<dyn Fn(&str) -> Result<(), E> + 'a>)", "fn f(a: Vec<Vec<u8>>)", "fn f(a: X<Y<Z>>>)",
      "fn f(a: <T as Tr>::A)", "fn f(a: T<{ N }>, b: [u8; { 4 }])", "fn f(a: u8 = 3)", "fn f(u8)", "fn f(a, b)",
      "fn f(a:)", "fn f(: u8)", "fn f(a: u8", "fn f(a: (u8)", "fn f(a: [u8)", "fn f(a: {u8)", "fn f(a: u8))",
      "fn f<T>(x: T)", "fn f<T: Tr<U>, const N: usize>(x: [T; N])", "fn f<T>>(x: T)", "fn f<<T>(x: T)",
      "fn f<'a, T: 'a + ?Sized>(x: &'a T)", "fn f<F: for<'a> Fn(&'a u8)>(f: F)", "fn f<T",
      "fn f() -> u8", "fn f() -> [u8; 4]", "fn f() -> [[u8; 2]; 3]", "fn f() -> [u8", "fn f() -> u8]",
      "fn f() -> impl Iterator<Item = u8> + '_", "fn f() -> Result<(), Box<dyn Error>>", "fn f() ->",
      "fn f() -> T where T: Tr", "fn f() where T: Tr, U: Tr<V>", "fn f() where", "fn f() -> u8 where [",
      "fn f() -> u8 where ;", "fn f() -> u8;", "fn f();", "fn f() -> } u8", "fn(u8) -> u8", "fn", "fn f",
      "fn test()", "fn union()", "fn cfg()", "fn r#match()", "fn macro_rules()", "fn 'a()", "fn self()",
  };
  const std::vector<std::string> bodies = {" { }", " { if a { b } }", " { {", " { } }", "", ";", " { ( }"};
  for (const auto& head : heads) {
    for (const auto& body : bodies) {
      expect_grammars_tree(head + body + "\nfn g() { }\n");
      expect_grammars_tree("impl A {\n    " + head + body + "\n}\n");
    }
  }
}

// A head the text ends in: where a name or a lifetime would come, the end of the text is
// neither (the token sets were once read at the end-of-text type, past their ends).
TEST(RustScanPrediction, GivesTheGrammarsTreesAtAHeadTheTextEndsIn) {
  for (const char* text : {"fn", "x; fn", "impl A { fn", "fn f(&", "fn f(&self, &", "fn f<T>(&"})
    expect_grammars_tree(text);
}

TEST(RustScanPrediction, GivesTheGrammarsTreesOnHeadSoups) {
  const std::vector<std::string> words = {
      "fn f", "fn", "(",  ")",  "[",  "]",    "{",   "}",     "<",     ">",  ",",  ":",  ";",  "->", "&",
      "mut",  "self", "x", "u8", "#[a]", "dyn", "where", "'a",  "=",     "impl A", "fn(u8) -> u8", "{ }", "\n"};
  for (const auto& text : vx_test::token_soups(words, 3000)) {
    expect_grammars_tree(text);
    if (::testing::Test::HasFailure()) break;
  }
}

TEST(RustScanPrediction, GivesTheGrammarsTreesOnTheCorpus) {
  const char* folder = std::getenv("VX_RUST_CORPUS");
  if (folder == nullptr || *folder == '\0') GTEST_SKIP() << "VX_RUST_CORPUS names no folder";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.path().extension() != ".rs") continue;
    expect_grammars_tree(vx_test::read_file(entry.path().string()));
    if (::testing::Test::HasFailure()) break;
  }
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
