// The Kotlin parse entry: which braces it marks so that no return type takes that '}' and no
// one-token body or default takes that '{', and that its trees are those of the grammar as written.
#include <string>
#include <vector>

#include "KotlinLexer.h"
#include "KotlinParser.h"
#include "hotspots_lumora/languages/kotlin/kotlin_lexers.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_translationunit.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "support/grammar_tokens.hpp"
#include "support/listener_results.hpp"
// After the grammar headers, as elsewhere.
#include <gtest/gtest.h>

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

// The literal types named by number are the grammar's literals (the numbers follow the order
// the grammar quotes them in, so a new literal ahead of them moves them).
TEST(KotlinLiteralTypes, NameTheGrammarsLiterals) {
  const antlr4::dfa::Vocabulary& v = hl::kotlin_scan_lexer_twin()->getVocabulary();
  const std::vector<std::pair<std::size_t, std::string>> literals = {
      {hl::kKotlinEquals, "'='"}, {hl::kKotlinDot, "'.'"}, {hl::kKotlinComma, "','"},
      {hl::kKotlinBangs, "'!!'"}, {hl::kKotlinLeftSquare, "'['"}, {hl::kKotlinRightSquare, "']'"}};
  for (const auto& [type, literal] : literals) EXPECT_EQ(v.getLiteralName(type), literal) << literal;
}

// The braces of `text` in order, a marked '{' as '<' and a marked '}' as '>'.
std::string marked_braces(const std::string& text) {
  hl::LenientInputStream input(text);
  gen::KotlinLexer lexer(&input);
  lexer.removeErrorListeners();
  antlr4::CommonTokenStream tokens(&lexer);
  tokens.fill();
  const auto marks = hl::brace_marks(tokens.getTokens());
  std::vector<bool> marked(tokens.size(), false);
  for (const auto i : marks.closing) marked[i] = true;
  for (const auto i : marks.opening) marked[i] = true;
  std::string out;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const auto type = tokens.get(i)->getType();
    if (type == gen::KotlinParser::LeftBrace) out += marked[i] ? '<' : '{';
    if (type == gen::KotlinParser::RightBrace) out += marked[i] ? '>' : '}';
  }
  return out;
}

template <class Start>
std::string tree_of(const std::string& text, Start start) {
  return vx_test::with_parse_tree<gen::KotlinLexer, gen::KotlinParser>(
      text, start, [](auto& parser, auto* tree) { return vx_test::rule_tree(tree, parser.getRuleNames(), {}); });
}

struct MarkCase {
  const char* text;
  const char* braces;  // as marked_braces gives them
};

class KotlinBraceMarks : public ::testing::TestWithParam<MarkCase> {};

TEST_P(KotlinBraceMarks, OnlyWhereNoParseCanTakeTheBraceAlone) {
  const std::string text = GetParam().text;
  EXPECT_EQ(marked_braces(text), GetParam().braces) << text;
  // Marked or not, the tree is the one of the grammar as written.
  EXPECT_EQ(tree_of(text, hl::kotlin_translationunit),
            tree_of(text, [](gen::KotlinParser& p) { return p.translationunit(); }))
      << text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, KotlinBraceMarks,
    ::testing::Values(
        MarkCase{"", ""}, MarkCase{"group(\"g\") { it(\"t\") { check(a) } }\ninit { x() }\n", "<<>><>"},
        MarkCase{"val x = { 1 }\nval y: Int = (2)\nfun f(x: Int = 1, y: String = \"a\") = g(x) { y }\n", "<><>"},
        MarkCase{"fun f(@Named(\"x\") a: Int) = listOf({ a }, { 2 })\n", "<><>"},
        MarkCase{"fun f(cb: () -> Unit = {}, g: () -> Int = { 1 }) { }\n", "<><><>"},
        MarkCase{"fun f(x: Int = (1)) { }\n", "<>"}, MarkCase{"{ val a = }", "<>"},
        // a return type that reaches a '}' with no '{' after it that a parse could take alone
        MarkCase{"interface I { fun f(): Int }\n", "<>"},
        MarkCase{"class C {\n  fun g() = { 1 }\n  fun f(): T\n}\n", "<<>>"},
        MarkCase{"interface I { fun f(): Int }\nclass A : I { override fun f(): Int { return 1 } }\n", "<><<>>"},
        // ... nor one after the function body that such a return type runs into
        MarkCase{"interface I {\n  fun f(): T\n}\nclass C {\n  fun k(): () -> Unit = { x() }\n}\n", "<><<>>"},
        // a '{' that an expression body could take alone, with no '}' to balance it
        MarkCase{"fun f() = { 1 }\n", "<>"},
        MarkCase{"fun d(): A = {\n  x = 1\n}\ninterface I {\n  fun f(): B\n}\n", "<><>"},
        // the ':' of a class header or after a constructor's call opens no return type
        MarkCase{"sealed class R {\n  class A(val e: String) : R()\n}\nfun f() = { 1 }\n", "<><>"},
        MarkCase{"class C {\n  constructor(x: Int) : this(1)\n  constructor(b: () -> Unit = {}) : this(2)\n}\n"
                 "interface I {\n  fun f(): T\n}\n",
                 "<<>><>"},
        // braces that can balance each other stay as written
        MarkCase{"interface I { fun f(): Int }\nval g = { 1 }\n", "<}{>"},
        MarkCase{"interface I {\n  fun f(): T\n}\nclass C {\n  fun g() { }\n}\nobject O {\n  fun k(): () -> Unit = { x() }\n}\n",
                 "<}<<>><{>>"},
        // a parenthesis that a default value could take alone
        MarkCase{"fun f(x: Int = (), y: Int) { }\n", "{}"}, MarkCase{"val a = )", ""},
        // brackets that do not nest
        MarkCase{"fun f(cb: () -> Unit = {, n: Int) { }\n", "{{}"}, MarkCase{"class A { fun f() { }", "{{}"},
        MarkCase{"{ ( } )", "{}"}, MarkCase{"fun f() { } }", "{}}"}));

TEST(KotlinParseEntry, ABodylessMemberTakesNoClosingBraceForItsReturnType) {
  // The return type of f ends at the interface's '}': f has no body, and the lambda after the
  // interface is no part of it.
  EXPECT_TRUE(hl::parse_function_statistics("src/a.kt", "interface I {\n  fun f(): Int\n}\nval g = { 1 }\n").empty());
}

}  // namespace
