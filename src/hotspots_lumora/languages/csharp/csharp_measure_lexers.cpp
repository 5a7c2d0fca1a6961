#include "hotspots_lumora/languages/csharp/csharp_measure_lexers.hpp"

#include <string>
#include <utility>

#include "CSharpComplexityLexer.h"
#include "CSharpConsecutiveAssertionsLexer.h"
#include "CSharpNestedComplexityLexer.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/assertion_literal_lexing.hpp"
#include "hotspots_lumora/languages/hand_literal_lexing.hpp"
#include "hotspots_lumora/languages/kept_lexing.hpp"

namespace hotspots_lumora::languages {

namespace {

using AL = generated::CSharpConsecutiveAssertionsLexer;
using NL = generated::CSharpNestedComplexityLexer;
using CL = generated::CSharpComplexityLexer;

bool is_name_start(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || c == U'_'; }
bool is_name_part(char32_t c) { return is_name_start(c) || (c >= U'0' && c <= U'9'); }
bool is_hex_digit(char32_t c) {
  return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'f') || (c >= U'A' && c <= U'F');
}

// `'` ( ~['\\\r\n] | `\` ~[\r\n] [0-9A-Fa-f]* ) `'` at `p`, or 0. The hex digits stop short of
// any quote, so the longest run is the only one a close can follow.
std::size_t character_literal_length(const HandText& s, std::size_t p) {
  std::size_t q = p + 1;
  const char32_t c = s.at(q);
  if (q >= s.size() || c == U'\'' || c == U'\r' || c == U'\n') return 0;
  ++q;
  if (c == U'\\') {
    if (q >= s.size() || s.at(q) == U'\r' || s.at(q) == U'\n') return 0;
    ++q;
    while (q < s.size() && is_hex_digit(s.at(q))) ++q;
  }
  return s.at(q) == U'\'' ? q + 1 - p : 0;
}

// The token types of the quoted texts and comments the nesting and complexity lexers read
// alike; only whether a string may span lines differs.
struct QuotedTypes {
  std::size_t literal, verbatim, character, block_comment, line_comment, any;
  bool literal_across_lines;
};

// A string, verbatim string, character literal or comment (skipped) at `p`, a lone opener
// being `any`; length 0 at any other character.
HandMatch quoted_or_comment(const HandText& s, std::size_t p, const QuotedTypes& t) {
  switch (s.at(p)) {
    case U'"': {
      const std::size_t n = nongreedy_quoted_length(s.text(), p, U'"', U"\\\"", t.literal_across_lines);
      return n == 0 ? HandMatch{t.any, 1} : HandMatch{t.literal, n};
    }
    case U'@':
      if (const std::size_t n = s.verbatim(p)) return {t.verbatim, n};
      return {t.any, 1};
    case U'\'': {
      const std::size_t n = character_literal_length(s, p);
      return n == 0 ? HandMatch{t.any, 1} : HandMatch{t.character, n};
    }
    case U'/':
      if (const std::size_t n = s.delimited(p, U"/*", U"*/")) return {t.block_comment, n, true};
      if (s.at(p + 1) == U'/') return {t.line_comment, s.to_line_end(p), true};
      return {t.any, 1};
    default:
      return {};
  }
}

// The nesting grammar's lexer: its keywords (in their own letter case) where a whole name
// spells them, names, `&&` and `||`, brackets, `:` and `;`, strings, verbatim strings and
// character literals; comments, blanks, line breaks and directive lines skipped; every other
// character a token of its own.
HandMatch nesting_token(const HandText& s, std::size_t p) {
  const char32_t c = s.at(p);
  static constexpr NestingPunctuation kPunctuation{NL::Whitespace, NL::NEWLINE,     NL::ANY_CHAR,      NL::CONDITIONAL_OPERATORS,
                                                   NL::LEFT_PAREN, NL::RIGHT_PAREN, NL::OPENING_BRACE, NL::CLOSING_BRACE,
                                                   NL::COLON,      NL::SEMICOLON};
  if (const HandMatch m = nesting_punctuation(s, p, kPunctuation); m.length != 0) return m;
  if (is_name_start(c)) {
    const std::size_t n = s.run(p, is_name_part);
    static constexpr std::pair<std::u32string_view, std::size_t> kKeywords[] = {
        {U"if", NL::IF},       {U"else", NL::ELSE}, {U"for", NL::FOR}, {U"foreach", NL::FOREACH},
        {U"in", NL::IN},       {U"while", NL::WHILE}, {U"do", NL::DO}, {U"switch", NL::SWITCH},
    };
    const std::u32string_view word = s.text().substr(p, n);
    for (const auto& [keyword, type] : kKeywords)
      if (word == keyword) return {type, n};
    return {NL::ID, n};
  }
  static constexpr QuotedTypes kQuoted{NL::LITERAL,      NL::VERBATIM_STRING, NL::CHAR_LITERAL,
                                       NL::BlockComment, NL::LineComment,     NL::ANY_CHAR, false};
  if (const HandMatch q = quoted_or_comment(s, p, kQuoted); q.length != 0) return q;
  switch (c) {
    case U'#': {
      // A lone `#` ties with the one-character rule, which the grammar writes first.
      const std::size_t n = s.to_line_end(p);
      return n == 1 ? HandMatch{NL::ANY_CHAR, 1} : HandMatch{NL::DIRECTIVE, n, true};
    }
    default:
      return {NL::ANY_CHAR, 1};
  }
}

// `#`, blanks, one of the free-text directives and, after a blank, the rest of the line: the
// length, or 0.
std::size_t text_directive_length(const HandText& s, std::size_t p) {
  std::size_t q = p + 1 + s.run(p + 1, [](char32_t c) { return c == U' ' || c == U'\t'; });
  static constexpr std::u32string_view kDirectives[] = {U"warning", U"error", U"region", U"endregion", U"pragma",
                                                        U"define",  U"undef", U"line",   U"nullable"};
  std::size_t word = 0;
  for (const auto directive : kDirectives)
    if (s.starts(q, directive)) word = std::max(word, directive.size());
  if (word == 0) return 0;
  q += word;
  if (s.at(q) == U' ' || s.at(q) == U'\t') q += s.to_line_end(q);
  return q - p;
}

// The complexity grammar's lexer: braces, `=>` and `?` (the parser's own literals), `?.` and
// `??`, its keywords where a whole name spells them, names, blanks and line breaks (kept),
// `&&` and `||`, `(`, `:` and `;`, strings, verbatim strings and character literals; comments
// and free-text directive lines skipped; every other character a token of its own.
HandMatch complexity_token(const HandText& s, std::size_t p) {
  const char32_t c = s.at(p);
  if (is_name_start(c)) {
    const std::size_t n = s.run(p, is_name_part);
    static constexpr std::pair<std::u32string_view, std::size_t> kKeywords[] = {
        {U"if", CL::IF},       {U"for", CL::FOR},     {U"foreach", CL::FOR},    {U"while", CL::WHILE},
        {U"continue", CL::CONTINUE}, {U"goto", CL::GOTO}, {U"case", CL::CASE}, {U"default", CL::DEFAULT},
        {U"catch", CL::CATCH}, {U"switch", CL::SWITCH},
    };
    const std::u32string_view word = s.text().substr(p, n);
    for (const auto& [keyword, type] : kKeywords)
      if (word == keyword) return {type, n};
    return {CL::ID, n};
  }
  static constexpr QuotedTypes kQuoted{CL::LITERAL,      CL::VERBATIM_STRING, CL::CHAR_LITERAL,
                                       CL::BlockComment, CL::LineComment,     CL::ANY_CHAR, true};
  if (const HandMatch q = quoted_or_comment(s, p, kQuoted); q.length != 0) return q;
  switch (c) {
    case U'{':
      return {CL::T__0, 1};
    case U'}':
      return {CL::T__1, 1};
    case U'=':
      return s.at(p + 1) == U'>' ? HandMatch{CL::T__2, 2} : HandMatch{CL::ANY_CHAR, 1};
    case U'?':
      if (s.at(p + 1) == U'.') return {CL::SAFE_NAVIGATION, 2};
      if (s.at(p + 1) == U'?') return {CL::NULLABLE_CHECK, 2};
      return {CL::T__3, 1};
    case U'#':
      if (const std::size_t n = text_directive_length(s, p)) return {CL::TEXT_DIRECTIVE, n, true};
      if (const std::size_t n = conditional_directive_length(s, p, {U"if", U"elif"}))
        return {CL::CONDITIONAL_DIRECTIVE, n, true};
      return {CL::ANY_CHAR, 1};
    default:
      break;
  }
  static constexpr ComplexityPunctuation kPunctuation{CL::Whitespace, CL::NEWLINE, CL::ANY_CHAR, CL::OPERATORS,
                                                      CL::LEFT_PAREN, CL::COLON,   CL::SEMICOLON};
  if (const HandMatch m = complexity_punctuation(s, p, kPunctuation); m.length != 0) return m;
  return {CL::ANY_CHAR, 1};
}

// The assertion grammar's lexer: `Assert.` wherever its letters stand, the semicolon, strings,
// one-character literals and comments (those two skipped); every other character is a token
// of its own.
HandMatch assertion_token(const HandText& s, std::size_t p) {
  switch (s.at(p)) {
    case U'A':
      return s.starts(p, U"Assert.") ? HandMatch{AL::ASSERT_START, 7} : HandMatch{AL::ANY_CHAR, 1};
    case U';':
      return {AL::SEMICOLON, 1};
    case U'@':
      if (const std::size_t n = s.verbatim(p)) return {AL::VERBATIM_STRING, n};
      return {AL::ANY_CHAR, 1};
    case U'"':
    case U'\'':
    case U'/': {
      static constexpr AssertionLiteralTypes kLiterals{AL::LITERAL, AL::LITERAL_CHAR, AL::BlockComment,
                                                       AL::LineComment, AL::ANY_CHAR};
      return assertion_literal_or_comment(s, p, kLiterals);
    }
    case U' ':
    case U'\t':
    case U'\n':
    case U'\r':
      return blank_or_line_break(s, p, AL::Whitespace, AL::NEWLINE, AL::ANY_CHAR, true);
    default:
      return {AL::ANY_CHAR, 1};
  }
}

}  // namespace

std::vector<NestingToken> csharp_nesting_tokens(std::string_view text) {
  return typed_lines_by_hand<NestingToken, HandText>(text, nesting_token);
}

std::vector<LexedToken> lex_csharp_nesting(std::string_view text) {
  const std::u32string chars = decode_utf8_lenient(text);
  return lex_hand(HandText(chars), nesting_token);
}

std::vector<LexedToken> lex_csharp_complexity(std::u32string_view chars) {
  return lex_hand(HandText(chars), complexity_token);
}

const antlr4::Recognizer* csharp_complexity_lexer_twin() { return lexer_twin<CL>(); }

std::vector<LexedToken> lex_csharp_assertions(std::u32string_view chars) {
  return lex_hand(HandText(chars), assertion_token);
}

const antlr4::Recognizer* csharp_assertion_lexer_twin() { return lexer_twin<AL>(); }

}  // namespace hotspots_lumora::languages
