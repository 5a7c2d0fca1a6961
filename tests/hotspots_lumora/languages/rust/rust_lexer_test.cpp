// The Rust token rules: keywords against names, lifetimes against characters, literals and
// comments as single tokens (block comments and inner docs hidden, other comments dropped),
// and where comments, docs and byte strings end. Each case also holds for the hand-written
// twin, which gives the tokens of the default channel (the register's entry `rust-lexer` holds
// it to the generated lexer token for token, spans and lines included).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RustLexer.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/rust/rust_lexer.hpp"

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

using Names = std::vector<std::string>;

// The symbolic names of the tokens, end of input left out; a hidden token is marked "~".
Names tokens_of(const std::string& text) {
  return hl::lex_tokens<gen::RustLexer>(text, [](const std::vector<antlr4::Token*>& tokens) {
    Names out;
    const auto& vocabulary = gen::RustLexer(nullptr).getVocabulary();
    for (auto* t : tokens) {
      if (t->getType() == antlr4::Token::EOF) continue;
      std::string name(vocabulary.getSymbolicName(t->getType()));
      if (name.empty()) name = vocabulary.getDisplayName(t->getType());
      out.push_back(t->getChannel() == antlr4::Token::HIDDEN_CHANNEL ? "~" + name : name);
    }
    return out;
  });
}

// The same names of the twin's tokens, with the hidden ones the generated lexer gives left out
// of `expected`.
void expect_tokens(const std::string& text, const Names& expected) {
  EXPECT_EQ(tokens_of(text), expected) << text;
  Names visible;
  for (const std::string& name : expected)
    if (name.front() != '~') visible.push_back(name);
  hl::LenientInputStream chars(text);
  hl::RustTokensLexer twin(&chars);
  antlr4::CommonTokenStream stream(&twin);
  stream.fill();
  Names got;
  const auto& vocabulary = gen::RustLexer(nullptr).getVocabulary();
  for (auto* t : stream.getTokens()) {
    if (t->getType() == antlr4::Token::EOF) continue;
    std::string name(vocabulary.getSymbolicName(t->getType()));
    if (name.empty()) name = vocabulary.getDisplayName(t->getType());
    got.push_back(name);
  }
  EXPECT_EQ(got, visible) << "twin: " << text;
}

const std::string kId = "NON_KEYWORD_IDENTIFIER";

TEST(RustLexer, KeywordsNamesAndLiteralWords) {
  const std::vector<std::pair<std::string, Names>> cases = {
      {"as ask", {"KW_AS", kId}},
      {"self Self SELF selfish", {"KW_SELFVALUE", "KW_SELFTYPE", kId, kId}},
      {"_ _x __ _1", {"UNDERSCORE", kId, kId, kId}},
      {"r#fn r#_", {"RAW_IDENTIFIER", kId, "POUND", "UNDERSCORE"}},
      {"test tests cfg cfg_if", {"'test'", kId, "'cfg'", kId}},
      {"thread_local!( thread_local !(", {"'thread_local!'", "LPAREN", kId, "NOT", "LPAREN"}},
      {"assert!(x) assert !(x)", {"KW_ASSERT", "LPAREN", kId, "RPAREN", kId, "NOT", "LPAREN", kId, "RPAREN"}},
      {"debug_assert! assert_eq! assert_ne!", {kId, "NOT", "KW_ASSERT_EQ", "KW_ASSERT_NE"}},
      {"$crate $crates $ crate", {"KW_DOLLARCRATE", "KW_DOLLARCRATE", kId, "DOLLAR", "KW_CRATE"}},
      {"macro_rules union", {"KW_MACRORULES", "KW_UNION"}},
  };
  for (const auto& [text, expected] : cases) expect_tokens(text, expected);
}

TEST(RustLexer, LifetimesCharactersAndNumbers) {
  const std::vector<std::pair<std::string, Names>> cases = {
      {"'a' 'a 'static 'statics", {"CHAR_LITERAL", "LIFETIME_OR_LABEL", "KW_STATICLIFETIME", "LIFETIME_OR_LABEL"}},
      {"'_ '_a '_' 'a'b", {"KW_UNDERLINELIFETIME", "LIFETIME_OR_LABEL", "CHAR_LITERAL", "CHAR_LITERAL", kId}},
      {"'\\x7F' '\\u{1F600}' '{'", {"CHAR_LITERAL", "CHAR_LITERAL", "CHAR_LITERAL"}},
      {"0x1F 0o17i64 0b1_0 1_000", {"INTEGER_LITERAL", "INTEGER_LITERAL", "INTEGER_LITERAL", "INTEGER_LITERAL"}},
      {"0x 1.5", {"INTEGER_LITERAL", kId, "INTEGER_LITERAL", "DOT", "INTEGER_LITERAL"}},
      {"a<<b a>>=b a:::b", {kId, "LT", "LT", kId, kId, "SHREQ", kId, kId, "PATHSEP", "COLON", kId}},
      {"&& || & | -> =>", {"ANDAND", "OROR", "AND", "OR", "RARROW", "FATARROW"}},
  };
  for (const auto& [text, expected] : cases) expect_tokens(text, expected);
}

TEST(RustLexer, StringsAreSingleTokensWhateverTheyHold) {
  const std::vector<std::pair<std::string, Names>> cases = {
      {"\"a { \\\" } \"", {"STRING_LITERAL"}},
      {"\"line\nbreak\"", {"STRING_LITERAL"}},
      {"r\"a\" \"b\"", {"RAW_STRING_LITERAL", "STRING_LITERAL"}},
      {"r#\"a\"b\"# r##\"a\"#\"##", {"RAW_STRING_LITERAL", "RAW_STRING_LITERAL"}},
      {"br\"x\" cr#\"y\"# c\"z\"", {"RAW_BYTE_STRING_LITERAL", "RAW_C_STRING_LITERAL", kId, "STRING_LITERAL"}},
      {"b''' b'\\'' b'\\x80'", {"BYTE_LITERAL", "BYTE_LITERAL", "BYTE_LITERAL"}},
      {"b\"{\\x41\\n\"", {"BYTE_STRING_LITERAL"}},
      // A byte string ends at its first unescaped double quote, an escaped backslash
      // included, and never runs on to a later one.
      {"b\"\\\\\" { x } \"y\"", {"BYTE_STRING_LITERAL", "LCURLYBRACE", kId, "RCURLYBRACE", "STRING_LITERAL"}},
      {"b\"a\\\"b\" c", {"BYTE_STRING_LITERAL", kId}},
  };
  for (const auto& [text, expected] : cases) expect_tokens(text, expected);
}

TEST(RustLexer, CommentsAndDocs) {
  const std::vector<std::pair<std::string, Names>> cases = {
      {"// a {\nx", {kId}},
      {"//\nx ///\ny //// z\nw", {kId, kId, kId}},
      {"//! inner\n/// outer\nx", {kId}},
      {"/* a /* b */ c */ x", {"~BLOCK_COMMENT", kId}},
      {"/* a */ b */", {"~BLOCK_COMMENT", kId, "STAR", "SLASH"}},
      {"/** a */ x", {kId}},
      {"/*! inner */ x", {"~INNER_BLOCK_DOC", kId}},
      {"/*!*/", {"~INNER_BLOCK_DOC"}},
      {"/** a /*! b */ c */ x", {kId}},
      {"/*** a */", {"~BLOCK_COMMENT"}},
      // Stars inside a comment or doc, the everyday layout among them, stay inside it.
      {"/*\n * text\n * more\n */\nx", {"~BLOCK_COMMENT", kId}},
      {"/**\n * Docs with `code` { and } braces.\n */\nfn", {"KW_FN"}},
      {"/* 2 * 3 */ x", {"~BLOCK_COMMENT", kId}},
      {"/* a **/ x", {"~BLOCK_COMMENT", kId}},
      {"/*! a * b */ x", {"~INNER_BLOCK_DOC", kId}},
      {"/* outer /* inner * star */ still * outer */ x", {"~BLOCK_COMMENT", kId}},
      // The empty comments end where they end and start no doc.
      {"/**/ x /* y */", {"~BLOCK_COMMENT", kId, "~BLOCK_COMMENT"}},
      {"/***/ x */", {"~BLOCK_COMMENT", kId, "STAR", "SLASH"}},
      {"/****/ x", {"~BLOCK_COMMENT", kId}},
      {"/**** a ** b */ x", {"~BLOCK_COMMENT", kId}},
      // An opener without its close inside a comment is text of the comment, which ends at the
      // first close; a comment never closed is code.
      {"/* a /* b */ c", {"~BLOCK_COMMENT", kId}},
      {"/* a { b", {"SLASH", "STAR", kId, "LCURLYBRACE", kId}},
  };
  for (const auto& [text, expected] : cases) expect_tokens(text, expected);
}

// Where no rule matches, the lexer drops what its reading took before it failed and the
// character it failed at: an unclosed string the rest of the text.
TEST(RustLexer, WhatNoRuleReadsIsDropped) {
  const std::vector<std::pair<std::string, Names>> cases = {
      {"a \\ b ~ c `d` \xC3\x97 \xE2\x86\x92 \xC2\xA0", {kId, kId, kId, kId}},
      // names, raw names and lifetimes take letters beyond ASCII, a keyword's letters inside
      // one too; the characters beyond ASCII that are no letter are dropped
      {"\xC3\xA9 \xC3\xA7if fn\xC3\xA9 _\xC3\xA9 r#\xC3\xA9 '\xC3\xA9x a\xC3\x97" "b",
       {kId, kId, kId, kId, "RAW_IDENTIFIER", "LIFETIME_OR_LABEL", kId, kId}},
      {"x \"never closed\n fn f() {}", {kId}},
      {"b\"never closed { x", {kId}},
      {"'' x", {kId}},
      {"' x y", {kId}},
      {"'1x y", {kId}},
      {"'\\q z w", {kId, kId}},
      {"'\\x7 z w", {kId, kId}},
      {"'\\u{12 z", {kId}},
      {"'\\u{12}x z", {kId}},
      {"r#\"x\"## r\"y", {"RAW_STRING_LITERAL", "POUND", kId}},
      {"0b2 0o9 0xg 1u12 2i8x", {"INTEGER_LITERAL", kId, "INTEGER_LITERAL", kId, "INTEGER_LITERAL", kId,
                                  "INTEGER_LITERAL", kId, "INTEGER_LITERAL", kId}},
  };
  for (const auto& [text, expected] : cases) expect_tokens(text, expected);
}

}  // namespace
