// The three Visual Basic lexers: keywords in any case, two-word keywords as one token,
// apostrophes, strings and CDATA, the literal tokens of the full grammar and the visible line
// breaks of the nesting grammar; the token numbers the grammars fix; and the hand-written
// twins' refusal of runaway nesting (the register's entry `visualbasic-lexers` holds them to
// the generated lexers token for token).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "VisualBasicComplexityLexer.h"
#include "VisualBasicLexer.h"
#include "VisualBasicNestedComplexityLexer.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_lexers.hpp"
#include "support/grammar_tokens.hpp"
#include "support/lexed_tokens.hpp"

namespace gen = hotspots_lumora::languages::generated;
namespace hl = hotspots_lumora::languages;

namespace {

using Cases = std::vector<std::pair<std::string, std::string>>;

TEST(VisualBasicLexers, SharedRules) {
  const Cases cases = {
      {"", ""},
      {"If x Then", "IF ID THEN"},
      {"iF IF", "IF IF"},
      {"EndIf ElseIf elseif Else If AndAlsoX", "ID ELSEIF ELSEIF ELSE IF ID"},
      {"Or Else OrElse And Also", "OR ELSE OrElse AND ID"},
      {"End If End   If End\tIf", "END_IF END_IF END_IF"},
      {"End\nIf", "END IF"},
      {"End Iffy Exit Format Exit Function", "END_IF ID EXIT_FOR ID EXIT_FUNCTION"},
      {"x = 1 ' it's done", "ID OPERATORS INTEGER"},
      {"x 'word'", "ID SINGLE_LITERAL"},
      {"x = 'a''\n", "ID OPERATORS"},
      // An empty comment before a line opening with a comment: both are comments.
      {"x '\n' next item\n", "ID"},
      {"'\n'   the class used here\nClass A", "CLASS ID"},
      {"x '\r\n' next item\n", "ID"},
      {"\"a\"\"b\"", "LITERAL LITERAL"},
      {"\"\"\"", "LITERAL ANY_CHAR"},
      {"\"open x", "ANY_CHAR ID ID"},
      // An interpolated string is one literal with its holes' code and the strings in it; "{{"
      // is text, a doubled quote an escape; one whose hole or quote never closes is read as ever.
      {"$\"{If(n > 0, \"Sub\", \"x\")}\" Sub", "LITERAL SUB"},
      {"$\"a{{b}}\"\"{ {1, \"}\"} }\"\"c\" x", "LITERAL ID"},
      {"$\"a\"\"b", "LITERAL ANY_CHAR ID"},
      {"$\"{x\" Sub", "ANY_CHAR LITERAL SUB"},
      {"$\"{}\" $\"{\n}\" $ x", "ANY_CHAR LITERAL LITERAL ANY_CHAR ID"},
      // An XML literal's text is one literal a piece, its embedded expressions' code between
      // them; where no operand may begin, or no element of one name closes, '<' is an operator.
      {"x = <a>End Sub</a> Sub", "ID OPERATORS LITERAL SUB"},
      {"Return <a b=\"1\" c='>'>it's \"x\"\n<b/><!-- <c> --></a >", "RETURN LITERAL"},
      {"f(<a><%= If(b, \"%>\") %></a>)", "ID LEFT_PAREN LITERAL IF LEFT_PAREN ID ANY_CHAR LITERAL RIGHT_PAREN LITERAL "
                                            "RIGHT_PAREN"},
      {"x = <a><%= <b><%= c %></b> %></a>", "ID OPERATORS LITERAL LITERAL ID LITERAL LITERAL"},
      {"x = a <b>c</b> Or x.<b>d</b>", "ID OPERATORS ID OPERATORS ID OPERATORS ID OPERATORS OPERATORS ID OPERATORS OR "
                                       "ID ANY_CHAR OPERATORS ID OPERATORS ID OPERATORS OPERATORS ID OPERATORS"},
      {"<Serializable> x = <a>b</c>", "OPERATORS ID OPERATORS ID OPERATORS OPERATORS ID OPERATORS ID OPERATORS "
                                      "OPERATORS ID OPERATORS"},
      {"<![CDATA[x]]]> y", "ID"},
      {"<![cdata[x]]>", "OPERATORS ANY_CHAR ANY_CHAR ID ID ANY_CHAR OPERATORS"},
      {"<> => <<=", "OPERATORS OPERATORS OPERATORS OPERATORS OPERATORS"},
      // Names take letters beyond ASCII, not the signs beside them.
      {"&H1F 123abc caf\xc3\xa9", "OPERATORS ID INTEGER ID ID"},
      {"Größe ÜIf Ifé a×b", "ID ID ID ID ANY_CHAR ID"},
      // A name in brackets is one escaped name; brackets round anything else are characters.
      {"[Error] [End] [If]x [1] [a b]", "ID ID ID ID ANY_CHAR INTEGER ANY_CHAR ANY_CHAR ID ID ANY_CHAR"},
      {"[Größe] [×]", "ID ANY_CHAR ANY_CHAR ANY_CHAR"},
      {"a\rb", "ID ANY_CHAR ID"},
      // The words that open no member block; escaped or after a '.', names.
      {"Delegate MUSTOVERRIDE declare x.Delegate [Delegate] Delegates",
       "DELEGATE MUSTOVERRIDE DECLARE ID ANY_CHAR ID ID ID"},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(vx_test::token_names_of<gen::VisualBasicComplexityLexer>(text), expected) << text;
  }
}

// Interpolated strings whose holes never close (text being typed): each hole is read once, not
// once for every string that reaches it.
TEST(VisualBasicLexers, HolesLeftOpenAreReadOnce) {
  for (const std::string unit : {"$\"{", "$\"{\"", "$\"{ {", "$\"{(\"}\"\n"}) {
    std::string text;
    for (int i = 0; i < 900; ++i) text += unit;  // below the nesting the lexing refuses
    const std::u32string chars = hl::decode_utf8_lenient(text);
    EXPECT_LE(hl::visualbasic_read_steps(chars).interpolations, 3 * chars.size()) << unit;
  }
}

// XML literals that never close (text being typed, or no literal at all): the text is read a
// bounded number of times, not once for every '<' that might open one.
TEST(VisualBasicLexers, XmlLiteralsLeftOpenAreReadOnce) {
  for (const std::string unit : {"= <a>", "= <a><%= ", "= <a k=<%= ", "(<a b='", "= <a><!--", "= <a>\"\"<%= \"",
                                 "= <a></b>", "= <a><%= <b>", "Return <?xml?><a>"}) {
    std::string text;
    for (int i = 0; i < 900; ++i) text += unit + "x\n";
    const std::u32string chars = hl::decode_utf8_lenient(text);
    EXPECT_LE(hl::visualbasic_read_steps(chars).xml, 2 * chars.size()) << unit;
  }
}

TEST(VisualBasicLexers, LiteralTokensOfTheFullGrammar) {
  const Cases cases = {
      {"Public public PUBLIC PublicX", "'Public' ID ID ID"},
      {"a = b == c >= d", "ID '=' ID '=' '=' ID OPERATORS ID"},
      {"x.y(a, b) {}", "ID '.' ID LEFT_PAREN ID ',' ID RIGHT_PAREN '{' '}'"},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(vx_test::token_names_of<gen::VisualBasicLexer>(text), expected) << text;
  }
  EXPECT_EQ(gen::VisualBasicLexer::T__0, 1);
  EXPECT_EQ(gen::VisualBasicLexer::LITERAL, 7);
  EXPECT_EQ(gen::VisualBasicLexer::AS, 11);
  EXPECT_EQ(gen::VisualBasicLexer::ANY_CHAR, 79);
}

TEST(VisualBasicLexers, VisibleLineBreaksOfTheNestingGrammar) {
  EXPECT_EQ(vx_test::token_names_of<gen::VisualBasicNestedComplexityLexer>("Then\r\n\n\nx.y = 1"),
            "THEN NEWLINE NEWLINE NEWLINE ID ANY_CHAR ID OPERATORS INTEGER");
  EXPECT_EQ(vx_test::token_names_of<gen::VisualBasicNestedComplexityLexer>("End\nIf"), "END NEWLINE IF");
  EXPECT_EQ(gen::VisualBasicNestedComplexityLexer::NEWLINE, 1);
  EXPECT_EQ(gen::VisualBasicNestedComplexityLexer::LITERAL, 2);
  EXPECT_EQ(gen::VisualBasicNestedComplexityLexer::RETURN, 61);
  EXPECT_EQ(gen::VisualBasicNestedComplexityLexer::ELSEIF, 65);
  EXPECT_EQ(gen::VisualBasicNestedComplexityLexer::Whitespace, 69);
  EXPECT_EQ(gen::VisualBasicNestedComplexityLexer::ANY_CHAR, 73);
  EXPECT_EQ(gen::VisualBasicComplexityLexer::ANY_CHAR, 73);
  EXPECT_EQ(gen::VisualBasicComplexityLexer::NEWLINE, 68);
}

}  // namespace
