// The function-scan lexer of Objective-C: which texts become which tokens, what is dropped,
// and the literal tokens of the parser rules winning over identifiers and numbers.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ObjectiveCMicroLexer.h"
#include "support/grammar_tokens.hpp"

namespace gen = hotspots_lumora::languages::generated;

namespace {

using namespace std::string_literals;

std::string tokens(const std::string& text) { return vx_test::token_names_of<gen::ObjectiveCMicroLexer>(text); }

TEST(ObjectiveCLexer, TokensOfTheFunctionScan) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"- (void)viewDidLoad {", "'-' LeftParen ID RightParen ID LeftBrace"},
      {"+ (id)shared {", "'+' LeftParen ID RightParen ID LeftBrace"},
      {"using namespace std;", "'using' NAMESPACE ID SEMICOLON"},
      {"BOOL using = YES;", "ID 'using' ANY_CHAR ID SEMICOLON"},
      // The single digits are literal tokens; longer numbers are INT.
      {"x(0)", "ID LeftParen '0' RightParen"},
      {"x(10)", "ID LeftParen INT RightParen"},
      {"return -1;", "ID '-' '1' SEMICOLON"},
      {"x.y-1", "DEREFERENCED_OBJECT '-' '1'"},
      {"a->b->c", "DEREFERENCED_OBJECT"},
      {"a->", "ID DEREFERENCE"},
      {"virtual void f() const override {}",
       "ID ID ID LeftParen RightParen 'const' 'override' LeftBrace RightBrace"},
      {"explicit Foo(int x)", "'explicit' ID LeftParen ID ID RightParen"},
      {"explicitly", "ID"},
      {"#if defined(A) && !defined(B)",
       "PRE_PROC_IF 'defined' LeftParen ID RightParen AMP AMP '!' 'defined' LeftParen ID RightParen"},
      {"#if 1 // on\n#endif", "PRE_PROC_IF '1' PRE_PROC_ENDIF"},
      {"#elif X", "PRE_PROC_ELIF ID"},
      {"#  elif defined(X)", "PRE_PROC_ELIF 'defined' LeftParen ID RightParen"},
      {"describe(@\"Foo\", ^{", "DESCRIBE LeftParen VERBATIM_STRING COMMA CARRET LeftBrace"},
      {"operator==(x)", "OPERATOR LeftParen ID RightParen"},
      {"operator(x)", "ID LeftParen ID RightParen"},
      {"Foo::Foo(int x) : a_(x) {}",
       "SCOPED_NAME LeftParen ID ID RightParen COLON ID LeftParen ID RightParen LeftBrace RightBrace"},
      {"extern \"C\" {", "EXTERN_C"},
      {"@ending @interface", "IMPLEMENTATION_END ID ANY_CHAR ID"},
      // A run of NULs is one token, however long.
      {"a\0\0\0b\0"s, "ID ANY_CHAR ID ANY_CHAR"},
      {"\"\0\" \0/*\0*/"s, "LITERAL ANY_CHAR"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(tokens(text), expected) << text;
}

TEST(ObjectiveCLexer, DroppedTextKeepsTheLinesOfWhatFollows) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"#import <Foundation/Foundation.h>\n#pragma mark - Section\n#include \"a.h\"\n", ""},
      {"#define M(a) \\\n  foo(a) \\\n  bar\n", ""},
      {"#define X 1\n", ""},
      // Escapes in a definition's body: only a backslash before a line end continues it.
      {"#define L(f) NSLog(@\"%@\\n\", f)\n", ""},
      {"#define C(x) do { \\\n  NSLog(@\"a\\n\"); \\\n} while (0)\n", ""},
      {"#define S(c) ((c) == '\\\\') \\  \r\n  && 1\r\n", ""},
      {"#define M @\"a\\n\"\n- (void)f {", "'-' LeftParen ID RightParen ID LeftBrace"},
      // Blanks may stand between '#' and the directive's word.
      {"#  define C(x) { f(x); }\n# \timport \"a.h\"\n", ""},
      {"#  ifdef A\n# else\n#\tendif", "PRE_PROC_IFDEF ID PRE_PROC_ELSE PRE_PROC_ENDIF"},
      // Without its line end a definition is not skipped.
      {"#define X 1", "SHARP ID ID '1'"},
      // Character literals and comments hide what they hold.
      {"'{' /* { */ // }\n", ""},
      {"/* a /* b */ c */", "ID STAR ANY_CHAR"},
      {"'\\n' '\\'' '}'", ""},
      {"\"a\\\"b\" @\"a\"\"b\"", "LITERAL VERBATIM_STRING"},
      {"\"abc\n", "ANY_CHAR ID"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(tokens(text), expected) << text;

  hotspots_lumora::languages::LenientInputStream input("/* one\n two */\n@\"a\nb\" x");
  gen::ObjectiveCMicroLexer lexer(&input);
  const auto string_token = lexer.nextToken();
  EXPECT_EQ(string_token->getLine(), 3u);
  EXPECT_EQ(lexer.nextToken()->getLine(), 4u);
}

}  // namespace
