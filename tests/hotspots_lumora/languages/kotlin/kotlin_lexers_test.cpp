// The Kotlin lexers: the shared token rules (as the complexity grammar's lexer holds them),
// the arrow of the nesting grammar and the literal tokens of the full grammar.
#include <string>
#include <vector>

#include "KotlinComplexityLexer.h"
#include "KotlinLexer.h"
#include "KotlinNestedComplexityLexer.h"
#include "hotspots_lumora/languages/kotlin/kotlin_lexers.hpp"
#include "support/grammar_tokens.hpp"
// After the grammar headers, as elsewhere.
#include <gtest/gtest.h>

namespace gen = hotspots_lumora::languages::generated;

namespace {

struct LexCase {
  const char* text;
  const char* tokens;
};

class KotlinSharedTokens : public ::testing::TestWithParam<LexCase> {};

TEST_P(KotlinSharedTokens, SplitsAsTheRuleOrderSays) {
  EXPECT_EQ(vx_test::token_names_of<gen::KotlinComplexityLexer>(GetParam().text), GetParam().tokens) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, KotlinSharedTokens,
    ::testing::Values(
        LexCase{"", ""}, LexCase{" \t\n// if\n/* for */\r\n", ""},
        LexCase{"fun foo() { if (a && b) return 1 }",
                "FUNCTION ID LeftParen RightParen LeftBrace IF LeftParen ID AND ID RightParen RETURN INT RightBrace"},
        // keywords against longer names
        LexCase{"forEach format for init initial", "FOREACH ID FOR INIT ID"},
        LexCase{"list.forEachIndexed", "ID ANY_CHAR ID"}, LexCase{"If iffy fun2", "ID ID ID"},
        LexCase{"return@forEach break@outer @Test", "RETURN AT FOREACH BREAK AT ID AT ID"},
        // operators: OPERATORS never wins a tie
        LexCase{"x ?: y", "ID NULL_COALESCING ID"}, LexCase{"a ? : b", "ID QUESTION_MARK COLON ID"},
        LexCase{"a?.b", "ID QUESTION_MARK ANY_CHAR ID"}, LexCase{"&&& |||", "AND ANY_CHAR OR ANY_CHAR"},
        LexCase{"->", "ANY_CHAR GENERIC_END"}, LexCase{"Class::class", "ID COLON COLON CLASS"},
        LexCase{"Map<String, List<Int>>", "ID GENERIC_START ID ANY_CHAR ID GENERIC_START ID GENERIC_END GENERIC_END"},
        // strings: two escapes, no line ends, templates are text
        LexCase{"\"if (a) b\"", "LITERAL"}, LexCase{"\"a\\\"b\"", "LITERAL"}, LexCase{"\"a\\\\\" + b", "LITERAL ANY_CHAR ID"},
        LexCase{"\"a\\\"b\n", "LITERAL ID"}, LexCase{"\"abc\nx\"", "ANY_CHAR ID ID ANY_CHAR"},
        LexCase{"\"${if (a) { b } else c}\"", "LITERAL"},
        // a string runs on past the quotes, character literals and comments of its substitutions,
        // over lines too; where a substitution never closes, the plain reading stands
        LexCase{"\"${foo(\"bar\")}\"", "LITERAL"},
        LexCase{"\"\\\"${a.s(quote = '\"')}\\\"\" }", "LITERAL RightBrace"},
        LexCase{"\"a ${x.let {\n \"b\" }\n} c\" + d", "LITERAL ANY_CHAR ID"},
        LexCase{"\"m: ${\"%+d\".format(\n x\n)} kb)\".let {", "LITERAL ANY_CHAR ID LeftBrace"},
        LexCase{"\"${ /* \" */ x // \"\n}\" y", "LITERAL ID"},
        LexCase{"\"\"\"a ${f(\"\"\"b\"\"\")} c\"\"\" d", "MULTI_LINE_STRING ID"},
        LexCase{"\"${foo(\"bar\"\nx", "LITERAL ID ANY_CHAR ID"}, LexCase{"\"\\${x\" }", "LITERAL RightBrace"},
        // multi-line strings, backticks and characters
        LexCase{"\"\"\"a \"b\"\n c\"\"\"", "MULTI_LINE_STRING"}, LexCase{"\"\"\"\"\"\"", "MULTI_LINE_STRING"},
        LexCase{"\"\"\"a\"\"\"\"", "MULTI_LINE_STRING ANY_CHAR"}, LexCase{"\"\"\"x", "LITERAL ANY_CHAR ID"},
        LexCase{"`my test\nname` ``", "BACKTICKED BACKTICKED"}, LexCase{"`x", "ANY_CHAR ID"},
        LexCase{"'{' '\"'", "LITERAL_CHAR LITERAL_CHAR"}, LexCase{"'\\n'", "ANY_CHAR ANY_CHAR ID ANY_CHAR"},
        LexCase{"'ab'", "ANY_CHAR ID ANY_CHAR"},
        // numbers
        LexCase{"1.5 1..10 1.5.2", "FLOATS INT ANY_CHAR ANY_CHAR INT FLOATS ANY_CHAR INT"},
        LexCase{"0x1F 3.14f 1_000", "INT ID FLOATS ID INT ID"},
        // comments nest (a comment ends where its own level closes); an unclosed one is code
        LexCase{"/* a */ b */", "ID ASTERIX ANY_CHAR"}, LexCase{"/**/x /***/", "ID"},
        LexCase{"/* a /* if */ b */ c", "ID"}, LexCase{"/* a /* if */ b", "ID"},
        LexCase{"/* never closed\nif", "ANY_CHAR ASTERIX ID ID IF"},
        // line breaks and other characters
        LexCase{"a\rb a\r\nb", "ID ANY_CHAR ID ID ID"}, LexCase{"caf\xc3\xa9", "ID"},
        // names take letters beyond ASCII, a keyword's letters inside one too; other characters
        // beyond ASCII stand alone
        LexCase{"\xc3\xa7if \xc3\xa9when δfor a\xc3\x97" "b \xe2\x86\x92", "ID ID ID ID ANY_CHAR ID ANY_CHAR"},
        LexCase{"\xef\xbb\xbf" "a\fb", "ANY_CHAR ID ANY_CHAR ID"}));

class KotlinNestingTokens : public ::testing::TestWithParam<LexCase> {};

TEST_P(KotlinNestingTokens, TheArrowIsOneToken) {
  EXPECT_EQ(vx_test::token_names_of<gen::KotlinNestedComplexityLexer>(GetParam().text), GetParam().tokens) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, KotlinNestingTokens,
    ::testing::Values(LexCase{"x -> y", "ID '->' ID"}, LexCase{"-->", "ANY_CHAR '->'"},
                      LexCase{"->>", "'->' GENERIC_END"}, LexCase{"- >", "ANY_CHAR GENERIC_END"},
                      LexCase{"when (x) { 1 -> a else -> b }",
                              "WHEN LeftParen ID RightParen LeftBrace INT '->' ID ELSE '->' ID RightBrace"},
                      LexCase{"\"->\" // ->\n`->`", "LITERAL BACKTICKED"}));

class KotlinFullTokens : public ::testing::TestWithParam<LexCase> {};

TEST_P(KotlinFullTokens, LiteralWordsAndSymbolsAreTokensOfTheirOwn) {
  EXPECT_EQ(vx_test::token_names_of<gen::KotlinLexer>(GetParam().text), GetParam().tokens) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, KotlinFullTokens,
    ::testing::Values(
        LexCase{"it its It", "'it' ID ID"}, LexCase{"for (x in xs)", "FOR LeftParen ID 'in' ID RightParen"},
        LexCase{"fun <T> List<out T>.f(vararg xs: T): Int = 1",
                "FUNCTION GENERIC_START ID GENERIC_END ID GENERIC_START 'out' ID GENERIC_END '.' ID LeftParen "
                "'vararg' ID COLON ID RightParen COLON ID '=' INT"},
        LexCase{"{ a, b -> a }", "LeftBrace ID ',' ID '->' ID RightBrace"},
        LexCase{"a == b x >= 1", "ID '=' '=' ID ID GENERIC_END '=' INT"},
        LexCase{"init interface internal final finally", "INIT 'interface' ID 'final' 'finally'"},
        // the words and brackets an expression body reads; a longer name stays a name
        LexCase{"x is T as? U isEmpty asList", "ID 'is' ID 'as' QUESTION_MARK ID ID ID"},
        LexCase{"a[i]!!.b !x != y", "ID '[' ID ']' '!!' '.' ID ANY_CHAR ID ANY_CHAR '=' ID"},
        LexCase{"suspend fun private open class override val", "'suspend' FUNCTION 'private' 'open' CLASS 'override' VAL"},
        LexCase{"group(\"g\") {}", "'group' LeftParen LITERAL RightParen LeftBrace RightBrace"},
        LexCase{"s?.let 1.5 1.x", "ID QUESTION_MARK '.' ID FLOATS INT '.' ID"},
        LexCase{"\"it\" `in` // it", "LITERAL BACKTICKED"}));

}  // namespace
