// The C and C++ function-scan lexer: which texts make which tokens (longest match, the
// literal tokens of the scan, composite names, dropped preprocessor lines and comments).
#include <gtest/gtest.h>

#include <string>

#include "CppMicroLexer.h"
#include "CppMicroParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

// The display names (the literal where a token has one) of the tokens up to the end of input, space separated.
std::string token_names(const std::string& text) {
  hl::LenientInputStream chars(text);
  gen::CppMicroLexer lexer(&chars);
  lexer.removeErrorListeners();
  const auto& vocabulary = lexer.getVocabulary();
  std::string out;
  for (auto token = lexer.nextToken(); token->getType() != antlr4::Token::EOF; token = lexer.nextToken()) {
    if (!out.empty()) out += ' ';
    out += vocabulary.getDisplayName(token->getType());
  }
  return out;
}

TEST(CppMicroLexer, TokensOfSmallTexts) {
  struct Case {
    const char* text;
    const char* tokens;
  };
  for (const Case c : {
           Case{"a||b", "ID '||' ID"},
           {"a|b", "ID ANY_CHAR ID"},
           {"const& constexpr", "'const' '&' ID"},
           {"#if 0", "PRE_PROC_IF '0'"},
           {"#if 10", "PRE_PROC_IF INT"},
           {"!defined(X)", "'!' 'defined' '(' ID ')'"},
           {"Foo::~Foo()", "ID '::' '~' ID '(' ')'"},
           {"std::vector<int>", "SCOPED_NAME '<' ID '>'"},
           {"a::b::operator<<(", "SCOPED_OPERATOR '('"},
           {"override; finally", "'override' ';' ID"},
           {"->", "'->'"},
           {"x->y.z", "DEREFERENCED_OBJECT"},
           {"TEST TESTS TEST_P TEST_CLASS TEST_MODULE_INITIALIZEX", "GOOGLE_TEST ID ID 'TEST_CLASS' ID"},
           {"1 0 10 1.0", "'1' '0' INT FLOAT"},
           {"&&&", "'&&' '&'"},
           {"extern \"C\" {\nint f(void);\n}", "EXTERN_C ID ID '(' ID ')' ';' '}'"},
           {"\"a\\\"b\" 'c'", "LITERAL LITERAL_CHAR"},
           {"#include <a.h>\n#define X 1\n#define Y \\\n  2\nint", "ID"},
           {"#define X 1", "SHARP ID ID '1'"},
           {"/* a */ // b\nx", "ID"},
           {"/* open", "ANY_CHAR '*' ID"},
           {"a\rb", "ID ANY_CHAR ID"},
           {"a\f\t\fb", "ID ID"},
       }) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(token_names(c.text), c.tokens);
  }
}

// A #define is dropped through its last line, escapes in its body or not: only a backslash
// before a line end continues it.
TEST(CppMicroLexer, DefinitionsEndAtTheirFirstLineEndNotContinued) {
  struct Case {
    const char* text;
    const char* tokens;
  };
  for (const Case c : {
           Case{"#define M(x) do { puts(\"a\\n\"); } while (0)\nint", "ID"},
           {"#define M(x) \\\n  fprintf(stderr, \"%s\\n\", x); \\\n  f(x)\nint", "ID"},
           {"#define S(c) ((c) == '\\\\' || (c) == '\\n') \\\n  && 1\nint", "ID"},
           {"#define Q(x) \"a\\\"b\" \\\n  x\nint", "ID"},
           // Blanks between the backslash and the line end still continue it.
           {"#define B(x) \\  \r\n  { x; }\r\nint", "ID"},
           // An escaped backslash before a third one: the third still continues the line.
           {"#define E '\\\\\\\n'\nint", "ID"},
           {"#define\nint", "ID"},
           // The line after the last one is read again.
           {"#define M \"a\\n\"\nint f() {", "ID ID '(' ')' '{'"},
           {"#define M \\\n  a \\ b\nint", "ID"},
       }) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(token_names(c.text), c.tokens);
  }
}

}  // namespace
