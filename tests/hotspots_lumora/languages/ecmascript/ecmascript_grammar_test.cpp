// The ECMAScript grammars as generated: the token and rule numbers the listeners rely on, and
// how the three lexers cut text (literals, regular expressions by shape, markup tags,
// keywords against names).
#include <antlr4-runtime.h>

#include "ECMAScriptComplexityLexer.h"
#include "ECMAScriptLexer.h"
#include "ECMAScriptNestedComplexityLexer.h"
#include "ECMAScriptParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
// After the grammar headers: their `TEST` token accessor must not meet gtest's macro.
#include <gtest/gtest.h>

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

// The tokens' names (symbolic, else literal) joined by blanks.
template <class Lexer>
std::string tokens(const std::string& text) {
  hl::LenientInputStream input(text);
  Lexer lexer(&input);
  lexer.removeErrorListeners();
  std::string out;
  for (auto token = lexer.nextToken(); token->getType() != antlr4::Token::EOF; token = lexer.nextToken()) {
    if (!out.empty()) out += ' ';
    std::string name = lexer.getVocabulary().getSymbolicName(token->getType());
    if (name.empty() || name.rfind("T__", 0) == 0) name = lexer.getVocabulary().getLiteralName(token->getType());
    out += name;
  }
  return out;
}

TEST(EcmaScriptGrammars, TokenAndRuleNumbers) {
  EXPECT_EQ(gen::ECMAScriptLexer::LITERAL, 20);
  EXPECT_EQ(gen::ECMAScriptLexer::ASSIGN, 26);
  EXPECT_EQ(gen::ECMAScriptLexer::FUNCTION, 30);
  EXPECT_EQ(gen::ECMAScriptLexer::COLON, 41);
  EXPECT_EQ(gen::ECMAScriptLexer::OPERATORS, 55);
  EXPECT_EQ(gen::ECMAScriptLexer::ANY_CHAR, 66);
  EXPECT_EQ(gen::ECMAScriptLexer::TYPE_OPERATOR, 67);
  EXPECT_EQ(gen::ECMAScriptParser::RuleTest_declaration, 13);
  EXPECT_EQ(gen::ECMAScriptParser::RuleFunction_declaration, 23);
  EXPECT_EQ(gen::ECMAScriptParser::RuleFunction_param, 41);
  EXPECT_EQ(gen::ECMAScriptParser::RuleGeneric_arg_list, 64);
  EXPECT_EQ(gen::ECMAScriptParser::RuleBlock_statement, 68);
  EXPECT_EQ(gen::ECMAScriptComplexityLexer::ANY_CHAR, 23);
  EXPECT_EQ(gen::ECMAScriptNestedComplexityLexer::ANY_CHAR, 31);
}

struct Case {
  const char* text;
  const char* tokens;
};

class EcmaScriptScanLexer : public ::testing::TestWithParam<Case> {};

TEST_P(EcmaScriptScanLexer, CutsText) { EXPECT_EQ(tokens<gen::ECMAScriptLexer>(GetParam().text), GetParam().tokens); }

INSTANTIATE_TEST_SUITE_P(
    Texts, EcmaScriptScanLexer,
    ::testing::Values(
        // two division signs on one line enclose a REGEX; a lone one is a character; "/*" always
        // opens a comment, one that ends on its line too
        Case{"x = a / b / c", "ID ASSIGN ID ANY_CHAR ID ANY_CHAR ID"}, Case{"a / b", "ID ANY_CHAR ID"},
        Case{"(a) / 2 / b[1] / c", "LeftParen ID RightParen ANY_CHAR INTEGER ANY_CHAR ID SQUARE_LEFT INTEGER SQUARE_RIGHT ANY_CHAR ID"},
        Case{"x = /a/; f(/b/, /c/); return /d/", "ID ASSIGN REGEX SEMICOLON ID LeftParen REGEX ',' REGEX RightParen SEMICOLON RETURN REGEX"},
        Case{"'s' / 2 / x", "SINGLE_LITERAL ANY_CHAR INTEGER ANY_CHAR ID"}, Case{"typeof /a/ in\t/b/", "TYPE_OPERATOR REGEX ID REGEX"},
        Case{"/* x */ z", "ID"}, Case{"/* x/y */ z", "ID"},
        // a class in brackets holds '/' and backticks, a backslash escapes the next character
        Case{"/[/]/", "REGEX"}, Case{"/^[([/`+-]/u", "REGEX ID"}, Case{"/[\\]/`]$/ x", "REGEX ID"},
        Case{"/\\[`/ x", "REGEX ID"}, Case{"/\\/\\*/g", "REGEX ID"},
        Case{"a / b[i / 2]", "ID ANY_CHAR ID SQUARE_LEFT ID ANY_CHAR INTEGER SQUARE_RIGHT"},
        // markup: a self-closing tag opens no REGEX, a closing tag is one token
        Case{"<br/>", "'<' ID ANY_CHAR '>'"}, Case{"</b> text </i>", "OBVIOUS_HTML_CLOSE_TAG '>' ID OBVIOUS_HTML_CLOSE_TAG '>'"},
        // strings end on their line; a template here too
        Case{"\"a \\\" b\" 'c \\' d'", "LITERAL SINGLE_LITERAL"}, Case{"\"open { x", "ANY_CHAR ID LeftBrace ID"},
        Case{"'a' '''", "SINGLE_LITERAL"}, Case{"`a\n{`", "ANY_CHAR ID LeftBrace ANY_CHAR"},
        // literal tokens win over names; longer words are names
        Case{"new() new () new.target", "'new()' NEW LeftParen RightParen SCOPED_NAME"},
        Case{"function* function * functions", "FUNCTION FUNCTION ANY_CHAR ID"},
        // '$' is a letter of names; alone it is DOLLAR
        Case{"get getter is it.each $scope a$b", "'get' ID 'is' SCOPED_NAME ID ID"},
        Case{"$ $$ $1 $.ajax a.$ $( ${", "DOLLAR ID ID SCOPED_NAME SCOPED_NAME DOLLAR LeftParen DOLLAR LeftBrace"},
        Case{"a && b || c ? d : e", "ID '&&' ID '||' ID QUESTION_MARK ID COLON ID"},
        // the type operators are names to every other rule
        Case{"keyof typeof x keyofx typeofs", "TYPE_OPERATOR TYPE_OPERATOR ID ID ID"},
        Case{"let test = 3.14", "ID TEST ASSIGN INTEGER SCOPER INTEGER"},
        // letters beyond ASCII are letters of names, a times sign or a no-break space none
        Case{"caf\xc3\xa9 \xc3\xa9if a\xc3\x97" "b \xc2\xa0" "c", "ID ID ID ANY_CHAR ID ANY_CHAR ID"},
        Case{"", ""}));

class EcmaScriptMeasureLexers : public ::testing::TestWithParam<Case> {};

TEST_P(EcmaScriptMeasureLexers, ComplexityLexerKeepsBlanksAndHeadKeywordsOutOfWords) {
  EXPECT_EQ(tokens<gen::ECMAScriptComplexityLexer>(GetParam().text), GetParam().tokens);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, EcmaScriptMeasureLexers,
    ::testing::Values(Case{"notify", "ANY_CHAR ANY_CHAR ANY_CHAR ANY_CHAR ANY_CHAR ANY_CHAR"},
                      Case{"a.if;if(", "ANY_CHAR ANY_CHAR ANY_CHAR ANY_CHAR SEMICOLON IF LEFT_PAREN"},
                      Case{"xcatch", "ANY_CHAR ANY_CHAR ANY_CHAR ANY_CHAR ANY_CHAR ANY_CHAR"},
                      Case{"p.catch", "ANY_CHAR ANY_CHAR CATCH"},
                      Case{"if (x)", "IF Whitespace LEFT_PAREN ANY_CHAR ANY_CHAR"},
                      Case{"a ?? b", "ANY_CHAR Whitespace NULL_COALESCING Whitespace ANY_CHAR"},
                      Case{"x?: T", "ANY_CHAR TYPE_SCRIPT_UNDEFINED Whitespace ANY_CHAR"},
                      Case{"x?.y\r\n", "ANY_CHAR OPERATORS ANY_CHAR ANY_CHAR NEWLINE"},
                      Case{"`a\nb`", "BACKTICK_TEMPLATE"}));

TEST(EcmaScriptGrammars, NestingLexerKeywordsStandAlone) {
  EXPECT_EQ(tokens<gen::ECMAScriptNestedComplexityLexer>("for (k in o) elsewhere this.items"),
            "FOR LEFT_PAREN ID IN ID RIGHT_PAREN ID SCOPED_NAME");
  EXPECT_EQ(tokens<gen::ECMAScriptNestedComplexityLexer>("</b> text </i>"), "ANY_CHAR REGEX ID ANY_CHAR");
  EXPECT_EQ(tokens<gen::ECMAScriptNestedComplexityLexer>("$el 42"), "ANY_CHAR ID ANY_CHAR ANY_CHAR");
}

}  // namespace
