// The Dart lexer: which texts make one token, keywords against longer names, strings and
// interpolations, comments, and the one line break that reaches the parser.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Dart2Lexer.h"
#include "support/grammar_tokens.hpp"

namespace {

using hotspots_lumora::languages::generated::Dart2Lexer;

std::string tokens(const std::string& text) { return vx_test::token_names_of<Dart2Lexer>(text); }

TEST(DartLexer, TokensOfTheEdgeCases) {
  const std::vector<std::pair<std::string, std::string>> cases = {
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
      {".5 1..2", "NUMBER NUMBER '..' NUMBER"},
      {"1e 0x 0x1.5", "NUMBER IDENTIFIER NUMBER IDENTIFIER HEX_NUMBER NUMBER"},
      {"\"a${b + \"c\"}d\"", "SingleLineString IDENTIFIER SingleLineString"},
      {"\"a${b + 'c'}d\"", "SingleLineString"},
      {"\"\"\"a\\nb\"\"\"", "SingleLineString SingleLineString SingleLineString"},
      {"\"\"\"a\nb\"\"\"", "MultiLineString"},
      {"r\"\"\"a\"\"b\"\"\"", "MultiLineString"},
      {"/* a /* b */ c */", "IDENTIFIER '*' '/'"},
      {"/* x", "'/' '*' IDENTIFIER"},
      {"a >> b >>= c", "IDENTIFIER '>' '>' IDENTIFIER '>>=' IDENTIFIER"},
      {"", ""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(tokens(text), expected) << text;
}

// The line break that ends a leading script line is the only one the parser sees.
TEST(DartLexer, OnlyTheScriptLineEndsInANewline) {
  EXPECT_EQ(tokens("#!/usr/bin/env dart\nvoid main() {}\n"),
            "'#!' '/' IDENTIFIER '/' IDENTIFIER '/' IDENTIFIER IDENTIFIER NEWLINE 'void' IDENTIFIER LeftParen RightParen LeftBrace "
            "RightBrace");
  EXPECT_EQ(tokens("#! x // note\r\n\n y\n z"), "'#!' IDENTIFIER NEWLINE IDENTIFIER IDENTIFIER");
  EXPECT_EQ(tokens("a\n#! b\nc"), "IDENTIFIER '#!' IDENTIFIER IDENTIFIER");
}

}  // namespace
