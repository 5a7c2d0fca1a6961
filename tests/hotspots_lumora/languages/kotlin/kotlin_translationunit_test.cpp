// The Kotlin parse entry: when it marks braces so that no return type takes a '}' and no
// one-token body or default takes a '{', and that its trees are those of the grammar as written.
#include <string>
#include <vector>

#include "KotlinLexer.h"
#include "KotlinParser.h"
#include "hotspots_lumora/languages/kotlin/kotlin_translationunit.hpp"
#include "hotspots_lumora/languages/parser.hpp"
#include "support/grammar_tokens.hpp"
// After the grammar headers, as elsewhere.
#include <gtest/gtest.h>

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

hl::BraceMarks marks(const std::string& text) {
  hl::LenientInputStream input(text);
  gen::KotlinLexer lexer(&input);
  lexer.removeErrorListeners();
  antlr4::CommonTokenStream tokens(&lexer);
  tokens.fill();
  return hl::brace_marks(tokens.getTokens());
}

template <class Start>
std::string tree_of(const std::string& text, Start start) {
  return vx_test::with_parse_tree<gen::KotlinLexer, gen::KotlinParser>(
      text, start, [](auto& parser, auto* tree) { return tree->toStringTree(&parser); });
}

struct MarkCase {
  const char* text;
  bool closing;
  bool opening;
};

class KotlinBraceMarks : public ::testing::TestWithParam<MarkCase> {};

TEST_P(KotlinBraceMarks, OnlyWhereNoParseCanTakeTheBraceAlone) {
  const std::string text = GetParam().text;
  const auto m = marks(text);
  EXPECT_EQ(m.closing, GetParam().closing) << text;
  EXPECT_EQ(m.opening, GetParam().opening) << text;
  // Marked or not, the tree is the one of the grammar as written.
  EXPECT_EQ(tree_of(text, hl::kotlin_translationunit),
            tree_of(text, [](gen::KotlinParser& p) { return p.translationunit(); }))
      << text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, KotlinBraceMarks,
    ::testing::Values(
        MarkCase{"", true, true},
        MarkCase{"group(\"g\") { it(\"t\") { check(a) } }\ninit { x() }\n", true, true},
        MarkCase{"val x = { 1 }\nval y: Int = (2)\nfun f(x: Int = 1, y: String = \"a\") = g(x) { y }\n", true, true},
        MarkCase{"fun f(@Named(\"x\") a: Int) = listOf({ a }, { 2 })\n", true, true},
        MarkCase{"fun f(cb: () -> Unit = {}, g: () -> Int = { 1 }) { }\n", true, true},
        MarkCase{"fun f(x: Int = (1)) { }\n", true, true},
        // a return type that reaches a '}': no '{' may go unpaired
        MarkCase{"interface I { fun f(): Int }\nclass A : I { override fun f(): Int { return 1 } }\n", true, false},
        MarkCase{"{ val a = }", true, false},
        // a '{' that an expression body or a default value could take alone
        MarkCase{"fun f() = { 1 }\n", false, true}, MarkCase{"fun f(cb: () -> Unit = {, n: Int) { }\n", false, false},
        MarkCase{"interface I { fun f(): Int }\nval g = { 1 }\n", false, false},
        // a parenthesis that a default value could take alone
        MarkCase{"fun f(x: Int = (), y: Int) { }\n", false, true}, MarkCase{"val a = )", false, false},
        // brackets that do not nest
        MarkCase{"class A { fun f() { }", false, false}, MarkCase{"{ ( } )", false, false},
        MarkCase{"fun f() { } }", false, false}));

TEST(KotlinParseEntry, AnUnpairedBraceLetsAReturnTypeTakeAClosingOne) {
  // As the grammar reads it: the expression body's '=' takes the lambda's '{' alone, so the
  // return type of f runs through the interface's '}' and the lambda's '}' closes it.
  const auto fns = hl::parse_function_statistics("src/a.kt", "interface I {\n  fun f(): Int\n}\nval g = { 1 }\n");
  ASSERT_EQ(fns.size(), 1u);
  EXPECT_EQ(fns[0].name, "f");
  EXPECT_EQ(fns[0].start_line, 2);
  EXPECT_EQ(fns[0].end_line, 4);
  EXPECT_EQ(fns[0].body, "={");
}

}  // namespace
