// The Swift lexers: the shared token rules (as the function scan's lexer holds them), where
// literals, comments and line ends begin and end, and the tokens of the measure grammars
// that differ from them. The hand-written measure lexers refuse runaway nesting as the
// generated ones do (the register's entry `swift-lexers` holds them to the generated lexers
// token for token).
#include <string>

#include "SwiftCohesionLexer.h"
#include "SwiftLexer.h"
#include "SwiftMethodArgumentsLexer.h"
#include "SwiftNestedComplexityLexer.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/swift/swift_lexers.hpp"
#include "support/grammar_tokens.hpp"
// After the grammar headers, as elsewhere.
#include <gtest/gtest.h>

namespace gen = hotspots_lumora::languages::generated;
namespace hl = hotspots_lumora::languages;

namespace {

struct LexCase {
  const char* text;
  const char* tokens;
};

class SwiftSharedTokens : public ::testing::TestWithParam<LexCase> {};

TEST_P(SwiftSharedTokens, SplitsAsTheRuleOrderSays) {
  EXPECT_EQ(vx_test::token_names_of<gen::SwiftLexer>(GetParam().text), GetParam().tokens) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SwiftSharedTokens,
    ::testing::Values(
        LexCase{"", ""}, LexCase{" \t\r\n// func\n/* { */", ""},
        // keywords are whole, lower-case words
        LexCase{"func funcs Func init initialize deinit class classes enum extension struct protocol",
                "FUNCTION ID ID INIT ID ID CLASS ID ENUM EXTENSION STRUCT ID"},
        // the scan's own '?', '!', '<', '>', '.', '[' and ']'
        LexCase{"init?(", "INIT '?' LeftParen"}, LexCase{".init! <[]>", "'.' INIT '!' '<' '[' ']' '>'"},
        LexCase{"`class`", "BACK_QUOTED"},
        LexCase{"42 x2 2x _", "ANY_CHAR ANY_CHAR ID ANY_CHAR ID ID"}, LexCase{"->", "ANY_CHAR '>'"},
        // single quotes: a literal that reaches the parser unless only the three-character
        // form fits
        LexCase{"'a' '' ''' '\n'", "SINGLE_LITERAL SINGLE_LITERAL"}, LexCase{"'{' }", "SINGLE_LITERAL RightBrace"},
        // strings: one line at most; an escaped quote ends the literal only when no plain quote
        // follows on its line
        LexCase{"\"{ func }\" + \"//\"", "LITERAL ANY_CHAR LITERAL"},
        LexCase{"\"a\\\"b\" }", "LITERAL RightBrace"}, LexCase{"\"a\\\"b {", "LITERAL ID LeftBrace"},
        LexCase{"\"a\\\\\" }", "LITERAL RightBrace"}, LexCase{"\"open {\nx\"", "ANY_CHAR ID LeftBrace ID ANY_CHAR"},
        // a multi-line string's delimiters and the code between them
        LexCase{"\"\"\"\n{\n\"\"\"", "LITERAL ANY_CHAR LeftBrace LITERAL ANY_CHAR"},
        // block comments nest, a level that never closes ends at the first closer, and one
        // without any closer is code
        LexCase{"/* a /* b */ } */", ""}, LexCase{"/* a /* b */ } */ } */", "RightBrace ANY_CHAR ANY_CHAR"},
        LexCase{"/* a /* b */ }", "RightBrace"}, LexCase{"/* {", "ANY_CHAR ANY_CHAR LeftBrace"},
        // a lone carriage return is a character of its own
        LexCase{"a\rb", "ID ANY_CHAR ID"},
        // a name takes letters beyond ASCII; a character beyond ASCII that is none stands alone
        LexCase{"caf\xC3\xA9s", "ID"}, LexCase{"a\u00D7b \u00E9\u2192\u540D", "ID ANY_CHAR ID ID ANY_CHAR ID"}));

TEST(SwiftMeasureTokens, CohesionAndArgumentGrammarsAddTheirOwnLiterals) {
  // 'var', 'let', '=' and ':' come before the shared rules
  EXPECT_EQ(vx_test::token_names_of<gen::SwiftCohesionLexer>("var variable let x == y: Int"),
            "'var' ID 'let' ID '=' '=' ID ':' ID");
  EXPECT_EQ(vx_test::token_names_of<gen::SwiftMethodArgumentsLexer>("func f(a: inout [Int], b: Int... = 1) -> T {}"),
            "FUNCTION ID LeftParen ID COLON INOUT '[' ID ']' ',' ID COLON ID VARIADIC '=' ANY_CHAR RightParen ARROW ID "
            "LeftBrace RightBrace");
  // 'init' declares as 'func' does; other words of the function scan are names here
  EXPECT_EQ(vx_test::token_names_of<gen::SwiftMethodArgumentsLexer>("init class .... inouts inits @escaping"),
            "INIT ID VARIADIC '.' ID ID AT ID");
}

}  // namespace
