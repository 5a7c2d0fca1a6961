// The Scala parse entry: when it marks the closing braces so that no return type, class
// header or generic signature takes a '}', and that its trees are those of the grammar as
// written.
#include <string>
#include <vector>

#include "ScalaLexer.h"
#include "ScalaParser.h"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/scala/scala_translationunit.hpp"
#include "support/grammar_tokens.hpp"
#include "support/listener_results.hpp"
// After the grammar headers, as elsewhere.
#include <gtest/gtest.h>

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

// The braces of `text` in order, a marked '}' as '>'.
std::string marked_braces(const std::string& text) {
  hl::LenientInputStream input(text);
  gen::ScalaLexer lexer(&input);
  lexer.removeErrorListeners();
  antlr4::CommonTokenStream tokens(&lexer);
  tokens.fill();
  const auto marks = hl::block_end_marks(tokens.getTokens());
  std::vector<bool> marked(tokens.size(), false);
  for (const auto i : marks) marked[i] = true;
  std::string out;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const auto type = tokens.get(i)->getType();
    if (type == gen::ScalaParser::LeftBrace) out += '{';
    if (type == gen::ScalaParser::RightBrace) out += marked[i] ? '>' : '}';
  }
  return out;
}

template <class Start>
std::string tree_of(const std::string& text, Start start) {
  return vx_test::with_parse_tree<gen::ScalaLexer, gen::ScalaParser>(
      text, start, [](auto& parser, auto* tree) { return vx_test::rule_tree(tree, parser.getRuleNames(), {}); });
}

struct MarkCase {
  const char* text;
  const char* braces;  // as marked_braces gives them
};

class ScalaBraceMarks : public ::testing::TestWithParam<MarkCase> {};

TEST_P(ScalaBraceMarks, OnlyWhereNoParseCanTakeAClosingBraceAlone) {
  const std::string text = GetParam().text;
  EXPECT_EQ(marked_braces(text), GetParam().braces) << text;
  // Marked or not, the tree is the one of the grammar as written.
  EXPECT_EQ(tree_of(text, hl::scala_translationunit),
            tree_of(text, [](gen::ScalaParser& p) { return p.translationunit(); }))
      << text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ScalaBraceMarks,
    ::testing::Values(
        MarkCase{"", ""},
        // declarations without a body that could run on past the end of their scope
        MarkCase{"trait U {\n  trait T1 { def f: Int; x }\n  trait T2 { def f: Int; x }\n}\n", "{{>{>>"},
        MarkCase{"object O { case class A(x: Int) }\nobject P { def g = 1 }\n", "{>{>"},
        MarkCase{"trait T { def f[A]: A }\nclass C extends T { def f[A] = { ??? } }\n", "{>{{>>"},
        // braces inside a parameter list or a parenthesised body pair up there
        MarkCase{"trait T { def f(g: Int => Int = { x => x }): Int }\n", "{{>>"},
        MarkCase{"object O { def f = ({ a }, { b }) }\n", "{{>{>>"},
        MarkCase{"class A(f: Int => Int = { x => x }) { def g: Int }\n", "{>{>"},
        // a class parameter list up to its first ')' may leave a '{' open: the class header
        // then takes the '}' that balances it, and that '}' stays as written
        MarkCase{"class A(f: Unit => Unit = { u => g() }) { def h: Int }\n", "{}{>"},
        MarkCase{"object O {\n  class A(f: Unit => Unit = { u => g() }) { def h: Int; x }\n"
                 "  class B(f: Unit => Unit = { u => g() }) { def h: Int; x }\n}\n",
                 "{{}{>{}{>>"},
        // ... unless its header cannot take them all: a return type might take the rest
        MarkCase{"class A(x: { g() { y } }) { def f: Int }\n", "{{}}{}"},
        // a list no class can read (no body follows, or a `def` comes first) takes no brace alone
        MarkCase{"object O { class B(x: { ( ) }) }\n", "{{>>"},
        MarkCase{"class A(x: { g() } def h: Int) { }\n", "{>{>"},
        MarkCase{"case class P(x: { g() })\nobject O { def f: Int }\n", "{>{>"},
        // a parameter list or parenthesised body with a '{' in excess, or more '}' than '{'
        MarkCase{"trait T { def f(x: {) = 1 }\n", "{{}"}, MarkCase{"trait T { def f[A](x: {) = 1 }\n", "{{}"},
        MarkCase{"object O { val x = ({ y ) }\n", "{{}"}, MarkCase{"object O { } }", "{}}"},
        // brackets that do not nest, where the counts still allow no '}' taken alone
        MarkCase{"{ ( } )", "{>"}, MarkCase{"trait T { def f: Int", "{"},
        MarkCase{"object O {\n  def g = h(\"(\")\n  trait T { def f: Int }\n}\n", "{{>>"}));

TEST(ScalaParseEntry, AbstractMembersOfSiblingTraitsEachEndInTheirOwnTrait) {
  std::string text = "trait U {\n";
  // The abstract f is no function; the g after it ends with its trait.
  for (int i = 0; i < 40; ++i) text += "  trait T" + std::to_string(i) + " { def f: Int; def g = x }\n";
  text += "}\n";
  const auto fns = hl::parse_function_statistics("src/a.scala", text);
  ASSERT_EQ(fns.size(), 40u);
  for (int i = 0; i < 40; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(fns[i].name, "U.T" + std::to_string(i) + ".g");
    EXPECT_EQ(fns[i].start_line, i + 2);
    EXPECT_EQ(fns[i].end_line, i + 2);
  }
}

}  // namespace
