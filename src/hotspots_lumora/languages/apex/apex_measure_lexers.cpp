#include "hotspots_lumora/languages/apex/apex_measure_lexers.hpp"

#include <string>
#include <utility>

#include "ApexComplexityLexer.h"
#include "ApexConsecutiveAssertionsLexer.h"
#include "ApexLexer.h"
#include "ApexNestedComplexityLexer.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/decision_scan.hpp"
#include "hotspots_lumora/languages/hand_literal_lexing.hpp"
#include "hotspots_lumora/languages/interruptible_parser.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hotspots_lumora::languages {

namespace {

using CL = generated::ApexComplexityLexer;
using NL = generated::ApexNestedComplexityLexer;
using SL = generated::ApexLexer;
using AL = generated::ApexConsecutiveAssertionsLexer;

// The texts both lexers read: their literal `'` ( `\\` | `\'` | ~['] )*? `'` spans lines.
class Chars : public HandText {
 public:
  using HandText::HandText;
  std::size_t literal(std::size_t p) const { return nongreedy_quoted_length(text(), p, U'\'', U"\\'", true); }
};

bool is_name_start(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || c == U'_'; }
bool is_name_part(char32_t c) { return is_name_start(c) || (c >= U'0' && c <= U'9'); }

// The rules both lexers share, in the order they are written: the literal, then the comments
// (skipped); `any` is the type of a lone character. Length 0 where none starts at `p`.
HandMatch quote_or_comment(const Chars& s, std::size_t p, std::size_t literal, std::size_t block_comment,
                           std::size_t line_comment, std::size_t any) {
  switch (s.at(p)) {
    case U'\'': {
      const std::size_t n = s.literal(p);
      return n == 0 ? HandMatch{any, 1} : HandMatch{literal, n};
    }
    case U'/':
      if (const std::size_t n = s.delimited(p, U"/*", U"*/")) return {block_comment, n, true};
      if (s.at(p + 1) == U'/') return {line_comment, s.to_line_end(p), true};
      return {any, 1};
    default:
      return {};
  }
}

HandMatch complexity_token(const Chars& s, std::size_t p) {
  const HandMatch q = quote_or_comment(s, p, CL::LITERAL, CL::BlockComment, CL::LineComment, CL::ANY_CHAR);
  if (q.length != 0) return q;
  static constexpr ComplexityPunctuation kPunctuation{CL::Whitespace, CL::NEWLINE, CL::ANY_CHAR, CL::OPERATORS,
                                                      CL::LEFT_PAREN, CL::COLON,   CL::SEMICOLON};
  // The null-coalescing `??` is one operator token, as `&&` is.
  if (s.at(p) == U'?' && s.at(p + 1) == U'?') return {CL::OPERATORS, 2};
  if (const HandMatch m = complexity_punctuation(s, p, kPunctuation); m.length != 0) return m;
  const char32_t c = s.at(p);
  if (!is_name_start(c)) return {CL::ANY_CHAR, 1};
  // A name, unless it spells a keyword in any letter case (the keyword rules come first).
  static constexpr std::pair<std::u32string_view, std::size_t> kKeywords[] = {
      {U"if", CL::IF},       {U"for", CL::FOR},     {U"while", CL::WHILE},   {U"when", CL::WHEN},
      {U"catch", CL::CATCH}, {U"throw", CL::THROW}, {U"return", CL::RETURN},
  };
  const std::size_t n = s.run(p, is_name_part);
  const std::size_t keyword = n <= 6 ? folded_keyword(s.text().substr(p, n), kKeywords) : 0;
  return {keyword != 0 ? keyword : CL::NAME, n};
}

HandMatch nesting_token(const Chars& s, std::size_t p) {
  const HandMatch q = quote_or_comment(s, p, NL::LITERAL, NL::BlockComment, NL::LineComment, NL::ANY_CHAR);
  if (q.length != 0) return q;
  const char32_t c = s.at(p);
  static constexpr NestingPunctuation kPunctuation{NL::Whitespace,  NL::NEWLINE,     NL::ANY_CHAR,      NL::CONDITIONAL_OPERATORS,
                                                   NL::LEFT_PAREN,  NL::RIGHT_PAREN, NL::OPENING_BRACE, NL::CLOSING_BRACE,
                                                   NL::COLON,       NL::SEMICOLON};
  if (const HandMatch m = nesting_punctuation(s, p, kPunctuation); m.length != 0) return m;
  if (is_name_start(c)) {
    // An identifier, unless it spells a keyword in any letter case (the keyword rules come first).
    const std::size_t n = s.run(p, is_name_part);
    static constexpr std::pair<std::u32string_view, std::size_t> kKeywords[] = {
        {U"if", NL::IF}, {U"else", NL::ELSE}, {U"for", NL::FOR}, {U"while", NL::WHILE}, {U"do", NL::DO}, {U"when", NL::WHEN},
    };
    const std::size_t keyword = n <= 5 ? folded_keyword(s.text().substr(p, n), kKeywords) : 0;
    return {keyword != 0 ? keyword : NL::ID, n};
  }
  return {NL::ANY_CHAR, 1};
}

// The length of the ( "." name )+ run at `p` (every step of it, greedily), or 0.
std::size_t scoped_tail(const Chars& s, std::size_t p) {
  std::size_t i = p;
  while (s.at(i) == U'.' && is_name_start(s.at(i + 1))) i += 1 + s.run(i + 1, is_name_part);
  return i - p;
}

// A literal at `p`, or a quote, any one character and a quote, skipped, where that is longer
// (the scan and assertion lexers' two rules that start with a quote).
HandMatch literal_or_quoted_character(const Chars& s, std::size_t p, std::size_t literal_type,
                                      std::size_t quoted_character, std::size_t any) {
  const std::size_t literal = s.literal(p);
  if (literal < 3 && p + 2 < s.size() && s.at(p + 2) == U'\'') return {quoted_character, 3, true};
  return literal == 0 ? HandMatch{any, 1} : HandMatch{literal_type, literal};
}

// The function-scan grammar's token set: the literals of its parser rules ("=", "~", "[]", "<",
// ">", ",") come first, then the lexer's rules in order. Dotted names are one token, a name
// followed by a dotted run too, so a keyword is a keyword only when the longest name-or-dotted
// run at its start spells exactly that word, in any letter case.
HandMatch scan_token(const Chars& s, std::size_t p) {
  const char32_t c = s.at(p);
  switch (c) {
    case U'\'':
      return literal_or_quoted_character(s, p, SL::LITERAL, SL::LITERAL_CHAR, SL::ANY_CHAR);
    case U'/':
      return quote_or_comment(s, p, SL::LITERAL, SL::BlockComment, SL::LineComment, SL::ANY_CHAR);
    case U' ':
    case U'\t':
    case U'\n':
    case U'\r':
      return blank_or_line_break(s, p, SL::Whitespace, SL::NEWLINE, SL::ANY_CHAR, true);
    case U'=':
      return {SL::T__0, 1};
    case U'~':
      return {SL::T__1, 1};
    case U'<':
      return {SL::T__3, 1};
    case U'>':
      return {SL::T__4, 1};
    case U',':
      return {SL::T__5, 1};
    case U'[':
      return s.at(p + 1) == U']' ? HandMatch{SL::T__2, 2} : HandMatch{SL::ANY_CHAR, 1};
    case U'(':
      return {SL::LeftParen, 1};
    case U')':
      return {SL::RightParen, 1};
    case U'{':
      return {SL::LeftBrace, 1};
    case U'}':
      return {SL::RightBrace, 1};
    case U';':
      return {SL::SEMICOLON, 1};
    case U'.': {
      // ".a.b" is one dotted name; ".a" alone is a dot and a name, unless it starts ".class".
      if (is_name_start(s.at(p + 1))) {
        const std::size_t name = 1 + s.run(p + 1, is_name_part);
        if (const std::size_t tail = scoped_tail(s, p + name)) return {SL::SCOPED_NAME, name + tail};
        if (starts_folded(s, p, U".class")) return {SL::CLASS_TYPE_INFO, 6};
      }
      return {SL::SCOPER, 1};
    }
    default:
      break;
  }
  if (c >= U'0' && c <= U'9') return {SL::INT, s.run(p, [](char32_t d) { return d >= U'0' && d <= U'9'; })};
  if (!is_name_start(c)) return {SL::ANY_CHAR, 1};
  const std::size_t n = s.run(p, is_name_part);
  if (const std::size_t tail = scoped_tail(s, p + n)) return {SL::SCOPED_NAME, n + tail};
  static constexpr std::pair<std::u32string_view, std::size_t> kKeywords[] = {
      {U"new", SL::NEW},     {U"get", SL::GET},     {U"set", SL::SET},         {U"on", SL::ON},
      {U"final", SL::FINAL}, {U"class", SL::CLASS}, {U"trigger", SL::TRIGGER},
  };
  const std::size_t keyword = n >= 2 && n <= 7 ? folded_keyword(s.text().substr(p, n), kKeywords) : 0;
  return {keyword != 0 ? keyword : SL::ID, n};
}

// The assertion grammar's lexer: `System.assert` and `assert` in any letter case wherever their
// letters stand, the semicolon, literals, quoted characters and comments; every other
// character is a token of its own.
HandMatch assertion_token(const Chars& s, std::size_t p) {
  const char32_t c = s.at(p);
  switch (c) {
    case U'\'':
      return literal_or_quoted_character(s, p, AL::LITERAL, AL::LITERAL_CHAR, AL::ANY_CHAR);
    case U'/':
      return quote_or_comment(s, p, AL::LITERAL, AL::BlockComment, AL::LineComment, AL::ANY_CHAR);
    case U' ':
    case U'\t':
    case U'\n':
    case U'\r':
      return blank_or_line_break(s, p, AL::Whitespace, AL::NEWLINE, AL::ANY_CHAR, true);
    case U';':
      return {AL::SEMICOLON, 1};
    case U'S':
    case U's':
      return starts_folded(s, p, U"system.assert") ? HandMatch{AL::QUALIFIED_ASSERT_START, 13}
                                                   : HandMatch{AL::ANY_CHAR, 1};
    case U'A':
    case U'a':
      return starts_folded(s, p, U"assert") ? HandMatch{AL::ASSERT_START, 6} : HandMatch{AL::ANY_CHAR, 1};
    default:
      return {AL::ANY_CHAR, 1};
  }
}

}  // namespace

// Complexity and nesting read only token types (and lines): one walk over the text, with no
// token records kept.
std::vector<std::size_t> apex_complexity_types(std::string_view text) {
  return types_by_hand<Chars>(text, complexity_token);
}

std::vector<NestingToken> apex_nesting_tokens(std::string_view text) {
  return typed_lines_by_hand<NestingToken, Chars>(text, nesting_token);
}

std::vector<LexedToken> lex_apex_complexity(std::string_view text) {
  const std::u32string chars = decode_utf8_lenient(text);
  return lex_hand(Chars(chars), complexity_token);
}

std::vector<LexedToken> lex_apex_nesting(std::string_view text) {
  const std::u32string chars = decode_utf8_lenient(text);
  return lex_hand(Chars(chars), nesting_token);
}

std::vector<LexedToken> lex_apex_scan(std::u32string_view chars) { return lex_hand(Chars(chars), scan_token); }

const antlr4::Recognizer* apex_scan_lexer_twin() {
  static const SL twin(nullptr);
  return &twin;
}

std::vector<LexedToken> lex_apex_assertions(std::u32string_view chars) {
  return lex_hand(Chars(chars), assertion_token);
}

const antlr4::Recognizer* apex_assertion_lexer_twin() {
  static const AL twin(nullptr);
  return &twin;
}

}  // namespace hotspots_lumora::languages
