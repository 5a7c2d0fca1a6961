#include "hotspots_lumora/languages/cpp/cpp_assertion_lexer.hpp"

#include <string>
#include <utility>

#include "CppConsecutiveAssertionsLexer.h"
#include "hotspots_lumora/languages/cpp/cstyle_lexing.hpp"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/lexing/assertion_literal_lexing.hpp"
#include "hotspots_lumora/languages/lexing/hand_literal_lexing.hpp"
#include "hotspots_lumora/languages/lexing/kept_lexing.hpp"
#include "hotspots_lumora/languages/scans/member_rescan.hpp"

namespace hotspots_lumora::languages {

namespace {

using AL = generated::CppConsecutiveAssertionsLexer;

// The longest of `words` the text spells at `p`, or 0.
template <std::size_t N>
std::size_t longest_word(const HandText& s, std::size_t p, const std::u32string_view (&words)[N]) {
  std::size_t best = 0;
  for (const auto w : words)
    if (w.size() > best && s.starts(p, w)) best = w.size();
  return best;
}

constexpr std::u32string_view kCatch2Checks[] = {U"CHECK",           U"CHECK_FALSE",       U"CHECK_NOTHROW",
                                                 U"CHECK_THROWS",    U"CHECK_THROWS_AS",   U"CHECK_THROWS_WITH",
                                                 U"CHECK_THROWS_MATCHES", U"CHECK_THAT"};
constexpr std::u32string_view kCatch2Requires[] = {
    U"REQUIRE",           U"REQUIRE_FALSE",          U"REQUIRE_NOTHROW", U"REQUIRE_THROWS", U"REQUIRE_THROWS_AS",
    U"REQUIRE_THROWS_WITH", U"REQUIRE_THROWS_MATCHES", U"REQUIRE_THAT"};
constexpr std::u32string_view kMsTestAsserts[] = {
    U"Assert::AreEqual", U"Assert::AreNotEqual", U"Assert::AreSame", U"Assert::AreNotSame", U"Assert::IsNull",
    U"Assert::IsNotNull", U"Assert::IsTrue",     U"Assert::IsFalse", U"Assert::Fail",       U"Assert::ExpectException"};

bool is_blank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\f'; }

// The assertion grammar's lexer: the assertion words wherever their letters stand (it has no
// names, so MY_ASSERT_EQ holds ASSERT_), the opening parenthesis, the semicolon, strings (raw
// strings among them), one-character literals and comments (those two skipped); every other
// character is a token of its own.
HandMatch assertion_token(const HandText& s, std::size_t p) {
  const auto word = [](std::size_t type, std::size_t length) {
    return length == 0 ? HandMatch{AL::ANY_CHAR, 1} : HandMatch{type, length};
  };
  switch (s.at(p)) {
    case U'E':
      return word(AL::GOOGLE_TEST_ASSERT, s.starts(p, U"EXPECT_") ? 7 : 0);
    case U'A':
      if (s.starts(p, U"ASSERT_")) return {AL::GOOGLE_TEST_ASSERT, 7};
      if (s.starts(p, U"ASSERT")) return {AL::GENERAL_ASSERT, 6};
      return word(AL::MS_TEST_ASSERT, longest_word(s, p, kMsTestAsserts));
    case U'C':
      return word(AL::CATCH2_ASSERT, longest_word(s, p, kCatch2Checks));
    case U'R':
      if (const std::size_t n = raw_string_length(s, p)) return {AL::LITERAL, n};
      return word(AL::CATCH2_REQUIRE, longest_word(s, p, kCatch2Requires));
    case U'u':
    case U'U':
    case U'L':
      if (const std::size_t n = raw_string_length(s, p)) return {AL::LITERAL, n};
      return {AL::ANY_CHAR, 1};
    case U'(':
      return {AL::LEFT_BRACE, 1};
    case U';':
      return {AL::SEMICOLON, 1};
    case U'"':
    case U'\'':
    case U'/': {
      // A one-character literal is any one character between its quotes, a line break or a
      // quote too.
      static constexpr AssertionLiteralTypes kLiterals{AL::LITERAL, AL::LITERAL_CHAR, AL::BlockComment,
                                                       AL::LineComment, AL::ANY_CHAR};
      return assertion_literal_or_comment(s, p, kLiterals);
    }
    case U' ':
    case U'\t':
    case U'\f':
      return {AL::Whitespace, s.run(p, is_blank), true};
    case U'\n':
      return {AL::NEWLINE, 1, true};
    case U'\r':
      return s.at(p + 1) == U'\n' ? HandMatch{AL::NEWLINE, 2, true} : HandMatch{AL::ANY_CHAR, 1};
    default:
      return {AL::ANY_CHAR, 1};
  }
}

bool is_start(std::size_t type) {
  return type == AL::GOOGLE_TEST_ASSERT || type == AL::GENERAL_ASSERT || type == AL::MS_TEST_ASSERT;
}

}  // namespace

std::vector<LexedToken> lex_cpp_assertions(std::u32string_view chars) {
  return lex_hand(HandText(chars), assertion_token);
}

namespace {

// The runs of `n` tokens (EOF last) of the assertion lexer, `type_of(i)` the lexer's type of
// token i and `append(i, block)` adding its text to a block.
template <class TypeOf, class Append>
AssertionGroups assertion_runs(std::size_t n, const TypeOf& type_of, const Append& append) {
  // A Catch2 word starts a statement only as the grammar's catch2 rule reads it: followed by
  // '(' and then by at least one token that is not ';'. Elsewhere it is a token like any
  // other; the statement's own form (a word, then tokens up to ';') is that of every other
  // start.
  const auto type = [&](std::size_t i) -> std::size_t {
    const std::size_t t = type_of(i);
    if (t != AL::CATCH2_ASSERT && t != AL::CATCH2_REQUIRE) return t;
    if (i + 2 >= n || type_of(i + 1) != AL::LEFT_BRACE) return AL::ANY_CHAR;
    const std::size_t after = type_of(i + 2);
    return after == AL::SEMICOLON || after == antlr4::Token::EOF ? AL::ANY_CHAR : AL::GOOGLE_TEST_ASSERT;
  };
  return statement_run_groups<std::string>(n, AL::SEMICOLON, type, is_start, append,
                                           [](const std::string& block) -> const std::string& { return block; });
}

}  // namespace

std::optional<AssertionGroups> cpp_assertion_groups(std::string_view text) {
  // Text of one byte a character (most source) has each token's characters where its bytes
  // are: the block takes them from the text instead of a string made per token.
  const bool bytes_are_characters = ascii_only(text);
  const std::u32string chars = decode_utf8_lenient(text);
  const std::vector<LexedToken> lexed = lex_cpp_assertions(chars);
  // Where every bracket pairs, the parse closes no opener: it reads the twin's tokens as they
  // are, with no token stream made of them.
  if (brackets_pair(lexed, chars)) {
    return assertion_runs(
        lexed.size(), [&](std::size_t i) { return lexed[i].type; },
        [&](std::size_t i, std::string& block) {
          const LexedToken& t = lexed[i];
          if (bytes_are_characters) {
            block.append(text, t.start, t.stop + 1 - t.start);
          } else {
            block += antlrcpp::utf32_to_utf8(chars.substr(t.start, t.stop + 1 - t.start));
          }
        });
  }
  return lex_tokens<CppAssertionLexer>(
      text,
      [&](const std::vector<antlr4::Token*>& tokens) -> std::optional<AssertionGroups> {
        for (const antlr4::Token* token : tokens) {
          if (is_supplied_closer(token)) return std::nullopt;
        }
        return assertion_runs(
            tokens.size(), [&](std::size_t i) -> std::size_t { return tokens[i]->getType(); },
            [&](std::size_t i, std::string& block) {
              const antlr4::Token* t = tokens[i];
              if (bytes_are_characters) {
                block.append(text, t->getStartIndex(), t->getStopIndex() + 1 - t->getStartIndex());
              } else {
                block += t->getText();
              }
            });
      },
      LexedOpeners::as_parsed);
}

}  // namespace hotspots_lumora::languages
