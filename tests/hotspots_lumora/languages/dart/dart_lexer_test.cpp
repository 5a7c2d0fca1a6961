// The Dart lexer: which texts make one token, keywords against longer names, strings and
// interpolations, comments, and the one line break that reaches the parser. The hand-written
// twin every measure reads through gives the generated lexer's tokens (type, span, line,
// column) and token texts on each of those cases, on the fixtures (and every Dart file below
// VX_DART_CORPUS when it names a folder of real code) and on stitched texts (the register's
// entry `dart-lexer` holds it to the generated lexer, its refusal of runaway nesting too).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Dart2Lexer.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/dart/dart_lexer.hpp"
#include "support/grammar_tokens.hpp"
#include "support/lexed_tokens.hpp"

namespace {

namespace hl = hotspots_lumora::languages;
using hotspots_lumora::languages::generated::Dart2Lexer;

std::string tokens(const std::string& text) { return vx_test::token_names_of<Dart2Lexer>(text); }

void expect_same_tokens(const std::string& text) { vx_test::expect_same_tokens<hl::DartLexer, Dart2Lexer>(text); }

void expect_tokens(const std::vector<std::pair<std::string, std::string>>& cases) {
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(tokens(text), expected) << text;
    expect_same_tokens(text);
  }
}

TEST(DartLexer, TokensOfTheEdgeCases) {
  expect_tokens({
      {"a\nb\r\nc\rd", "IDENTIFIER IDENTIFIER IDENTIFIER IDENTIFIER"},
      {"test group setUp tearDown scopedTest expect should await assert",
       "TEST 'group' 'setUp' 'tearDown' 'scopedTest' EXPECT SHOULD AWAIT ASSERT"},
      {"setup testX tests lately", "IDENTIFIER IDENTIFIER IDENTIFIER IDENTIFIER"},
      {"late interface deferred", "'late' IDENTIFIER IDENTIFIER"},
      {"timeout: timeout :", "'timeout:' IDENTIFIER ':'"},
      {"async* async *", "'async*' 'async' '*'"},
      {"x = [];", "IDENTIFIER '=' '[]' SEMICOLON"},
      {"a[i]", "IDENTIFIER '[' IDENTIFIER ']'"},
      {"x?.y", "IDENTIFIER DOT IDENTIFIER"},
      {"f()?.y", "IDENTIFIER LeftParen RightParen '?.' IDENTIFIER"},
      {"a ?? b a??b", "IDENTIFIER '??' IDENTIFIER IDENTIFIER"},
      {"this? 1?2:3", "IDENTIFIER NUMBER QUESTION_MARK NUMBER ':' NUMBER"},
      {"$ $x ${", "'$' IDENTIFIER '${'"},
      {"#x y #!", "'#' IDENTIFIER IDENTIFIER '#!'"},
      {".5 1..2", "NUMBER NUMBER '..' NUMBER"},
      {"1e 0x 0x1.5", "NUMBER IDENTIFIER NUMBER IDENTIFIER HEX_NUMBER NUMBER"},
      {"\"a${b + \"c\"}d\"", "SingleLineString IDENTIFIER SingleLineString"},
      {"\"a${b + 'c'}d\"", "SingleLineString"},
      {"\"\"\"a\\nb\"\"\"", "SingleLineString SingleLineString SingleLineString"},
      {"\"\"\"a\nb\"\"\"", "MultiLineString"},
      {"r\"\"\"a\"\"b\"\"\"", "MultiLineString"},
      // Block comments nest: a comment ends where its own level closes.
      {"/* a /* b */ c */", ""},
      {"/* a /* b */ c */ d */", "IDENTIFIER '*' '/'"},
      {"/* a /* b */ c", "IDENTIFIER"},
      {"/* x", "'/' '*' IDENTIFIER"},
      {"a >> b >>= c", "IDENTIFIER '>' '>' IDENTIFIER '>>=' IDENTIFIER"},
      {"0X1F 1.5e+3 1.5e+ 2E9", "HEX_NUMBER NUMBER NUMBER IDENTIFIER '+' NUMBER"},
      {"String? int?x a$b$ _ _9 super.key", "IDENTIFIER IDENTIFIER IDENTIFIER IDENTIFIER IDENTIFIER 'super' DOT IDENTIFIER"},
      {"", ""},
  });
}

// Where no rule matches, what was read and the character after it are dropped: an unclosed
// string up to its line break, a character no rule reads. A triple-quoted string ends at the
// first three quotes after its opening ones and holds a backslash only right after a quote.
TEST(DartLexer, StringsAndWhatNoRuleMatches) {
  expect_tokens({
      {"a \"open\nb", "IDENTIFIER IDENTIFIER"},
      {"a 'open", "IDENTIFIER"},
      {"\"a\\\nb\" c", "IDENTIFIER"},
      {"a \xC3\x97 b ` c \\ d", "IDENTIFIER IDENTIFIER IDENTIFIER IDENTIFIER"},
      // letters beyond ASCII are letters of names ('×' above is none)
      {"a\xC3\xA9 \xC3\xA9if caf\xC3\xA9", "IDENTIFIER IDENTIFIER IDENTIFIER"},
      {"''' x", "SingleLineString"},
      {"\"\"\"a \"\" b \" c\"\"\" d", "MultiLineString IDENTIFIER"},
      {"'''a''''", "MultiLineString"},
      {"r'a\\' r\"x", "SingleLineString IDENTIFIER"},
  });
}

// The line break that ends a leading script line is the only one the parser sees.
TEST(DartLexer, OnlyTheScriptLineEndsInANewline) {
  EXPECT_EQ(tokens("#!/usr/bin/env dart\nvoid main() {}\n"),
            "'#!' '/' IDENTIFIER '/' IDENTIFIER '/' IDENTIFIER IDENTIFIER NEWLINE 'void' IDENTIFIER LeftParen RightParen LeftBrace "
            "RightBrace");
  EXPECT_EQ(tokens("#! x // note\r\n\n y\n z"), "'#!' IDENTIFIER NEWLINE IDENTIFIER IDENTIFIER");
  EXPECT_EQ(tokens("a\n#! b\nc"), "IDENTIFIER '#!' IDENTIFIER IDENTIFIER");
  for (const char* text : {"#!/usr/bin/env dart\nvoid main() {}\n", "#! x // note\r\n\n y\n z", "a\n#! b\nc",
                           "  #! a\n b", "#!", "#! a /* b\n */ c\n d"}) {
    expect_same_tokens(text);
  }
}

}  // namespace
