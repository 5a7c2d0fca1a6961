// The Kotlin function scan with its choice at each declaration predicted over a text whose
// brace groups are passed over: the same trees as the generated parser's two-stage parse,
// marked braces or not, so the same functions, classes and parameters.
#include <antlr4-runtime.h>

#include <filesystem>
#include <string>
#include <vector>

#include "KotlinLexer.h"
#include "KotlinParser.h"
#include "hotspots_lumora/languages/kotlin/kotlin_scan_parser.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_translationunit.hpp"
#include "support/predicted_trees.hpp"
#include "support/temp_dir.hpp"
// After the grammar headers, as elsewhere.
#include <gtest/gtest.h>

namespace gen = hotspots_lumora::languages::generated;
namespace hl = hotspots_lumora::languages;

namespace {

template <class Parser, class Start>
vx_test::TwoStageTree tree_of(const std::string& text, Start start) {
  return vx_test::two_stage_tree<gen::KotlinLexer, Parser>(
      text, [&start](auto& p) -> antlr4::ParserRuleContext* { return start(p); }, {"expression", "anything"});
}

void expect_grammars_tree(const std::string& text) {
  const auto entry = [](gen::KotlinParser& p) { return hl::kotlin_translationunit(p); };
  const vx_test::TwoStageTree predicted = tree_of<hl::KotlinScanParser>(text, entry);
  const vx_test::TwoStageTree engine = tree_of<gen::KotlinParser>(text, entry);
  const vx_test::TwoStageTree as_written =
      tree_of<gen::KotlinParser>(text, [](gen::KotlinParser& p) { return p.translationunit(); });
  EXPECT_EQ(predicted.tree, engine.tree) << text;
  EXPECT_EQ(predicted.full_pass, engine.full_pass) << text;
  EXPECT_EQ(predicted.tree, as_written.tree) << text;
}

TEST(KotlinScanPrediction, GivesTheGrammarsTrees) {
  const std::vector<std::string> texts = {
      "",
      "class A {\n  fun f(x: Int): Int {\n    if (x > 1) { return 2 }\n    return 0\n  }\n}\nfun g() { }\n",
      "object O { init { a() } constructor(x: Int) { } val p = 1 }\n",
      "data class P(val x: Int) { fun f() { } }\nclass Q(val y: Int)\nfun h() { }\n",
      "class S : Spek({ group(\"g\") { it(\"t\") { f() } } })\n",
      "interface I { fun a(): Int\n fun b() { } }\nabstract class C { abstract fun d(): String }\n",
      "class A { fun f() { }\n",
      "} fun f() { }\n{ class A { } }\n",
  };
  for (const auto& text : texts) expect_grammars_tree(text);
}

// The forms that may take a brace alone, or read braces one by one: one-token expression
// bodies, lambdas in bodies and defaults, `when` bodies and subjects, braces in a call's
// parentheses, and parentheses that do not pair inside a body.
TEST(KotlinScanPrediction, GivesTheGrammarsTreesWhereABraceMayStandAlone) {
  const std::vector<std::string> texts = {
      "fun f() = { x }\nfun g() { }\n",
      "class A { fun f() = { fun g() { } }\nfun h() { } }\n",
      "class A { fun f() = }\nfun g() { }\n",
      "fun f() = {\nclass B { fun g() { } }\n",
      "fun f(a: () -> Unit = { }) { a() }\nval x = { y: Int -> y }\nfun g(b: Int = -1) { }\n",
      "fun f(x: Int) = when (x) { 1 -> { a() } else -> { b() } }\nfun g() = when { a -> { } }\n",
      "fun f() = run { a() }.let { b(it) }\nfun g() = object : T { fun h() { } }\n",
      "fun f() { g({ a ) }) { } }\nclass K(val a: Int = h({ ( })) { fun m() { } }\n",
      "fun f() { a ) b }\nfun g() { ( }\nfun h() { [ ) ] }\n} fun k() { }\n",
      "foo(a, { b() }) { c() }\nbar({ fun x() { } })\nfun y() { }\n",
  };
  for (const auto& text : texts) expect_grammars_tree(text);
}

TEST(KotlinScanPrediction, GivesTheGrammarsTreesOnFixtures) {
  for (const auto& entry : std::filesystem::directory_iterator(std::string(VX_FIXTURES_DIR) + "/kotlin")) {
    expect_grammars_tree(vx_test::read_file(entry.path().string()));
  }
}

TEST(KotlinScanPrediction, GivesTheGrammarsTreesOnTokenSoups) {
  const std::vector<std::string> words = {"fun f()", "{", "}", "{", "}", "(", ")", "=", "= {", ": Int", "class A",
                                          "object", "val x", "when (x)", "->", "g(", "x", "\n", "init", "data class"};
  for (const auto& text : vx_test::token_soups(words, 1500)) {
    expect_grammars_tree(text);
    if (::testing::Test::HasFailure()) break;
  }
}

// Fragments of declarations stitched in any order: bodies that open and close in other
// fragments, lone braces after '=', and calls whose parentheses hold braces.
TEST(KotlinScanPrediction, GivesTheGrammarsTreesOnStitchedFragments) {
  const std::vector<std::string> fragments = {
      "class A(val x: Int) {", "fun f(a: Int = 1): Int {", "}", "}\n", "fun g() = {", "= }", "g({ x ) })",
      "when (x) {", "1 -> { a() }", "init {", "object : T {", "fun h() = run { b }", "abstract fun k(): Int",
      "val p = { y: Int -> y }", "it(\"t\") {", "group(\"g\") {", "if (a) { b } else { c }", "(", ")", "\n"};
  for (const auto& text : vx_test::token_soups(fragments, 300)) {
    expect_grammars_tree(text);
    if (::testing::Test::HasFailure()) break;
  }
}

// Texts whose brackets all nest, where bodies are passed over: declarations stitched in any
// order, alone and inside a class or a one-token body, with braces a parse takes alone though
// they pair as written ('class D { fun u() = }').
TEST(KotlinScanPrediction, GivesTheGrammarsTreesOnNestingStitchedDeclarations) {
  const std::vector<std::string> declarations = {
      "class A(val x: Int) { fun f() { if (a) { b } } }", "fun g() = { x }", "fun h() = run { b }.let { c }",
      "g({ x }) { y }", "fun w(x: Int) = when (x) { 1 -> { a() } else -> { } }", "init { a() }",
      "object : T { fun m() = 1 }", "val p = { y: Int -> y }", "it(\"t\") { f() }", "abstract fun k(): Int",
      "fun v(a: () -> Unit = { }) { a() }", "class D { fun u() = }", "class F { fun q() = { } }",
      "fun s() = { fun t() { } }", "data class P(val a: Int)", "group(\"g\") { it(\"u\") { } }", "\n"};
  for (const auto& soup : vx_test::token_soups(declarations, 60)) {
    for (const std::string& text : {soup, "class C {\n" + soup + "\n}", "fun r() = {\n" + soup + "\n}"}) {
      expect_grammars_tree(text);
    }
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace
