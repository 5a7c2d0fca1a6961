#include "hotspots_lumora/languages/csharp/csharp_measure_lexers.hpp"

#include <string>
#include <utility>

#include "CSharpComplexityLexer.h"
#include "CSharpConsecutiveAssertionsLexer.h"
#include "CSharpNestedComplexityLexer.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/brace_measure_lexer.hpp"
#include "hotspots_lumora/languages/hand_literal_lexing.hpp"
#include "hotspots_lumora/languages/kept_lexing.hpp"

namespace hotspots_lumora::languages {

namespace {

using AL = generated::CSharpConsecutiveAssertionsLexer;
using NL = generated::CSharpNestedComplexityLexer;
using CL = generated::CSharpComplexityLexer;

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

// C#'s literals, as its nesting and assertion lexers read them: a string stops at its line's
// end; keywords in their own letter case.
struct CSharpForms : BraceForms {
  static std::size_t string_literal(const HandText& s, std::size_t p) {
    return nongreedy_quoted_length(s.text(), p, U'"', U"\\\"");
  }
  static std::size_t char_literal(const HandText& s, std::size_t p) { return character_literal_length(s, p); }
};

// The nesting grammar's lexer: its keywords (in their own letter case) where a whole name
// spells them, names, `&&` and `||`, brackets, `:` and `;`, strings, verbatim strings and
// character literals; comments, blanks, line breaks and directive lines skipped; every other
// character a token of its own.
constexpr BraceKeyword kNestingKeywords[] = {
    {U"if", NL::IF},       {U"else", NL::ELSE}, {U"for", NL::FOR}, {U"foreach", NL::FOREACH},
    {U"in", NL::IN},       {U"while", NL::WHILE}, {U"do", NL::DO}, {U"switch", NL::SWITCH},
};
constexpr BraceNesting kNesting{
    .quoting = {.literal = NL::LITERAL, .char_literal = NL::CHAR_LITERAL, .verbatim = NL::VERBATIM_STRING,
                .block_comment = NL::BlockComment, .line_comment = NL::LineComment, .any = NL::ANY_CHAR},
    .punctuation = {NL::Whitespace, NL::NEWLINE, NL::ANY_CHAR, NL::CONDITIONAL_OPERATORS, NL::LEFT_PAREN,
                    NL::RIGHT_PAREN, NL::OPENING_BRACE, NL::CLOSING_BRACE, NL::COLON, NL::SEMICOLON},
    .id = NL::ID,
    .keywords = brace_keywords(kNestingKeywords),
    .directive = NL::DIRECTIVE};

HandMatch nesting_token(const HandText& s, std::size_t p) { return brace_nesting_token<CSharpForms, kNesting>(s, p); }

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

// The complexity lexer reads a string on across line breaks.
struct CSharpComplexityForms : CSharpForms {
  static std::size_t string_literal(const HandText& s, std::size_t p) {
    return nongreedy_quoted_length(s.text(), p, U'"', U"\\\"", true);
  }
};

// A free-text or conditional directive line at '#' (both skipped), or length 0.
HandMatch complexity_directive(const HandText& s, std::size_t p) {
  if (const std::size_t n = text_directive_length(s, p)) return {CL::TEXT_DIRECTIVE, n, true};
  if (const std::size_t n = conditional_directive_length(s, p, {U"if", U"elif"})) return {CL::CONDITIONAL_DIRECTIVE, n, true};
  return {};
}

// The complexity grammar's lexer: braces, `=>` and `?` (the parser's own literals), `?.` and
// `??`, its keywords where a whole name spells them, names, blanks and line breaks (kept),
// `&&` and `||`, `(`, `:` and `;`, strings, verbatim strings and character literals; comments
// and free-text directive lines skipped; every other character a token of its own.
constexpr BraceKeyword kComplexityKeywords[] = {
    {U"if", CL::IF},         {U"for", CL::FOR},   {U"foreach", CL::FOR}, {U"while", CL::WHILE},
    {U"continue", CL::CONTINUE}, {U"goto", CL::GOTO}, {U"case", CL::CASE}, {U"default", CL::DEFAULT},
    {U"catch", CL::CATCH},   {U"switch", CL::SWITCH},
};
constexpr BraceKeyword kComplexityOperators[] = {
    {U"=>", CL::T__2}, {U"?.", CL::SAFE_NAVIGATION}, {U"??", CL::NULLABLE_CHECK},
    {U"?", CL::T__3},  {U"{", CL::T__0},             {U"}", CL::T__1},
};
constexpr BraceComplexity kComplexity{
    .quoting = {.literal = CL::LITERAL, .char_literal = CL::CHAR_LITERAL, .verbatim = CL::VERBATIM_STRING,
                .block_comment = CL::BlockComment, .line_comment = CL::LineComment, .any = CL::ANY_CHAR},
    .punctuation = {CL::Whitespace, CL::NEWLINE, CL::ANY_CHAR, CL::OPERATORS, CL::LEFT_PAREN, CL::COLON, CL::SEMICOLON},
    .name = CL::ID,
    .keywords = brace_keywords(kComplexityKeywords),
    .operators = kComplexityOperators,
    .directive = complexity_directive};

HandMatch complexity_token(const HandText& s, std::size_t p) {
  return brace_complexity_token<CSharpComplexityForms, kComplexity>(s, p);
}

// The assertion grammar's lexer: `Assert.` wherever its letters stand, the semicolon, strings,
// one-character literals and comments (those two skipped); every other character is a token
// of its own.
constexpr BraceKeyword kAssertionStarts[] = {{U"Assert.", AL::ASSERT_START}};
constexpr BraceAssertions kAssertions{
    .quoting = {.literal = AL::LITERAL, .quoted_character = AL::LITERAL_CHAR, .verbatim = AL::VERBATIM_STRING,
                .block_comment = AL::BlockComment, .line_comment = AL::LineComment, .any = AL::ANY_CHAR},
    .blank = AL::Whitespace,
    .line_break = AL::NEWLINE,
    .semicolon = AL::SEMICOLON,
    .starts = kAssertionStarts};

HandMatch assertion_token(const HandText& s, std::size_t p) {
  return brace_assertion_token<CSharpForms, kAssertions>(s, p);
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
