// The Java measure grammars as generated: rule and token numbering, and how the nesting
// lexer cuts text (keywords against identifiers, strings, text blocks and comments).
#include <gtest/gtest.h>

#include <antlr4-runtime.h>

#include "JavaComplexityLexer.h"
#include "JavaComplexityParser.h"
#include "JavaNestedComplexityLexer.h"
#include "JavaNestedComplexityParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

// Joins the symbolic names of the tokens with single spaces and leaves EOF out, so text that
// yields no tokens, such as one comment, gives an empty string.
std::string nested_tokens(const std::string& text) {
  hl::LenientInputStream input(text);
  gen::JavaNestedComplexityLexer lexer(&input);
  // Drops ANTLR's default console listener; this silences error reports and leaves the tokens as
  // they are.
  lexer.removeErrorListeners();
  std::string out;
  // The loop owns one token at a time: assigning the next frees the last, so its type has to be
  // read before the loop advances.
  for (auto token = lexer.nextToken(); token->getType() != antlr4::Token::EOF; token = lexer.nextToken()) {
    if (!out.empty()) out += ' ';
    out += lexer.getVocabulary().getSymbolicName(token->getType());
  }
  return out;
}

TEST(JavaMeasureGrammars, RulesAndTokensKeepTheirNumbers) {
  // A rule's number is its position in this list, so the order matters as much as the names. No
  // token stream is needed to read them, hence the null argument.
  EXPECT_EQ(gen::JavaComplexityParser(nullptr).getRuleNames(),
            (std::vector<std::string>{"method", "expression", "complexity", "anything", "loops", "paths",
                                      "conditionals", "leading_sequence"}));
  EXPECT_EQ(gen::JavaComplexityLexer::ANY_CHAR, 18);
  EXPECT_EQ(gen::JavaComplexityLexer::OPERATORS, 10);
  const auto nested_rules = gen::JavaNestedComplexityParser(nullptr).getRuleNames();
  // Stops the test on a wrong size, because the lines below index up to 19 and would read past the
  // end of a shorter list.
  ASSERT_EQ(nested_rules.size(), 20u);
  EXPECT_EQ(nested_rules[2], "complexity");
  EXPECT_EQ(nested_rules[19], "conditional_operator");
  EXPECT_EQ(gen::JavaNestedComplexityLexer::CONDITIONAL_OPERATORS, 9);
  EXPECT_EQ(gen::JavaNestedComplexityLexer::SEMICOLON, 16);
  EXPECT_EQ(gen::JavaNestedComplexityLexer::ANY_CHAR, 21);
  // The character-literal tokens come after every listed type.
  EXPECT_EQ(gen::JavaComplexityLexer::CHAR_LITERAL, 19);
  EXPECT_EQ(gen::JavaNestedComplexityLexer::CHAR_LITERAL, 22);
}

// One input and the exact string nested_tokens must return for it; an empty `tokens` means that
// nothing but EOF comes out.
struct Case {
  const char* text;
  const char* tokens;
};

class JavaNestedLexer : public ::testing::TestWithParam<Case> {};

TEST_P(JavaNestedLexer, CutsTextIntoTheParsersTokens) {
  EXPECT_EQ(nested_tokens(GetParam().text), GetParam().tokens) << GetParam().text;
}

// The longest match wins: "ifx" is one ID, not IF and ID, and six quotes are one text block, not
// three empty literals. With five quotes no text block can close, so two empty literals and a
// stray quote remain. An unclosed string or comment gives up only its opening characters as
// ANY_CHAR, and what follows is cut as code, which is why the brace after "open" still appears.
INSTANTIATE_TEST_SUITE_P(
    Texts, JavaNestedLexer,
    ::testing::Values(
        Case{"if (ifx) doSomething();", "IF LEFT_PAREN ID RIGHT_PAREN ID LEFT_PAREN RIGHT_PAREN SEMICOLON"},
        Case{"else elsewhere do done while whiley switch switch2 for format If",
             "ELSE ID DO ID WHILE ID SWITCH ID FOR ID ID"},
        Case{"a && b || c & d", "ID CONDITIONAL_OPERATORS ID CONDITIONAL_OPERATORS ID ANY_CHAR ID"},
        Case{"&&&", "CONDITIONAL_OPERATORS ANY_CHAR"}, Case{"$if do$", "ANY_CHAR IF DO ANY_CHAR"},
        Case{"123", "ANY_CHAR ANY_CHAR ANY_CHAR"}, Case{"0x1F", "ANY_CHAR ID"},
        Case{"s = \"{ if\";", "ID ANY_CHAR LITERAL SEMICOLON"}, Case{"// {\n/* } */", ""},
        Case{"\"a\\\"b\"", "LITERAL"}, Case{"\"a\\\\\" x", "LITERAL ID"},
        Case{"x \"open {\n}", "ID ANY_CHAR ID OPENING_BRACE CLOSING_BRACE"},
        Case{"\"\"\"\n{ if (a) }\n\"\"\"", "MULTI_LINE_STRING"}, Case{"\"\"\"\"", "LITERAL LITERAL"},
        Case{"\"\"\"\"\"", "LITERAL LITERAL ANY_CHAR"}, Case{"\"\"\"\"\"\"", "MULTI_LINE_STRING"},
        // a character literal is one token, escapes included, so its content never reaches the
        // parser as code
        Case{"'{'", "CHAR_LITERAL"}, Case{"'\"' \"x\"", "CHAR_LITERAL LITERAL"},
        Case{"'\\'' '\\\\' '\\n' '\\u007B' '\\12'", "CHAR_LITERAL CHAR_LITERAL CHAR_LITERAL CHAR_LITERAL CHAR_LITERAL"},
        Case{"'ab'", "ANY_CHAR ID ANY_CHAR"}, Case{"''", "ANY_CHAR ANY_CHAR"},
        Case{"/* a */ */", "ANY_CHAR ANY_CHAR"},
        Case{"/* open {", "ANY_CHAR ANY_CHAR ID OPENING_BRACE"}, Case{"\n\r", "ANY_CHAR"},
        Case{"a\r\nb", "ID ID"}, Case{" \t\n", ""}));

}  // namespace
