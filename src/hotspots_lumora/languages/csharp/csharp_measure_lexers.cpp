#include "hotspots_lumora/languages/csharp/csharp_measure_lexers.hpp"

#include <algorithm>
#include <string>

#include "CSharpCohesionLexer.h"
#include "CSharpComplexityLexer.h"
#include "CSharpConsecutiveAssertionsLexer.h"
#include "CSharpMicroLexer.h"
#include "CSharpNestedComplexityLexer.h"
#include "hotspots_lumora/languages/csharp/csharp_words.hpp"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/lexing/brace_measure_lexer.hpp"
#include "hotspots_lumora/languages/lexing/hand_literal_lexing.hpp"
#include "hotspots_lumora/languages/lexing/kept_lexing.hpp"
#include "hotspots_lumora/languages/lexing/vocabulary_literals.hpp"
#include "hotspots_lumora/languages/lexing/wide_letters.hpp"

namespace hotspots_lumora::languages {

namespace {

using AL = generated::CSharpConsecutiveAssertionsLexer;
using NL = generated::CSharpNestedComplexityLexer;
using CL = generated::CSharpComplexityLexer;
using csharp::character_literal_length;
using csharp::CSharpComplexityForms;
using csharp::CSharpForms;

// The nesting grammar's lexer: its keywords (in their own letter case) where a whole name
// spells them, names, `&&` and `||`, brackets, `:` and `;`, strings, verbatim strings and
// character literals; comments, blanks, line breaks and directive lines skipped; every other
// character a token of its own.
constexpr BraceNesting kNesting{
    .quoting = {.literal = NL::LITERAL, .char_literal = NL::CHAR_LITERAL, .verbatim = NL::VERBATIM_STRING,
                .block_comment = NL::BlockComment, .line_comment = NL::LineComment, .any = NL::ANY_CHAR},
    .punctuation = {NL::Whitespace, NL::NEWLINE, NL::ANY_CHAR, NL::CONDITIONAL_OPERATORS, NL::LEFT_PAREN,
                    NL::RIGHT_PAREN, NL::OPENING_BRACE, NL::CLOSING_BRACE, NL::COLON, NL::SEMICOLON},
    .id = NL::ID,
    .keywords = brace_keywords(csharp::kNestingKeywords<NL>),
    .directive = NL::DIRECTIVE};

HandMatch nesting_token(const HandText& s, std::size_t p) { return brace_nesting_token<CSharpForms, kNesting>(s, p); }

// A free-text directive line at '#' (`#`, blanks, one of the free-text directives and, after a
// blank, the rest of the line) or a conditional one (both skipped), or length 0.
HandMatch complexity_directive(const HandText& s, std::size_t p) {
  std::size_t q = p + 1 + s.run(p + 1, [](char32_t c) { return c == U' ' || c == U'\t'; });
  static constexpr std::u32string_view kDirectives[] = {U"warning", U"error", U"region", U"endregion", U"pragma",
                                                        U"define",  U"undef", U"line",   U"nullable"};
  std::size_t word = 0;
  for (const auto directive : kDirectives)
    if (s.starts(q, directive)) word = std::max(word, directive.size());
  if (word != 0) {
    q += word;
    if (s.at(q) == U' ' || s.at(q) == U'\t') q += s.to_line_end(q);
    return {CL::TEXT_DIRECTIVE, q - p, true};
  }
  if (const std::size_t n = conditional_directive_length(s, p, {U"if", U"elif"})) return {CL::CONDITIONAL_DIRECTIVE, n, true};
  return {};
}

// The complexity grammar's lexer: braces, `=>` and `?` (the parser's own literals), `?.` and
// `??`, its keywords where a whole name spells them, names, blanks and line breaks (kept),
// `&&` and `||`, `(`, `:` and `;`, strings, verbatim strings and character literals; comments
// and free-text directive lines skipped; every other character a token of its own.
constexpr BraceComplexity kComplexity{
    .quoting = {.literal = CL::LITERAL, .char_literal = CL::CHAR_LITERAL, .verbatim = CL::VERBATIM_STRING,
                .block_comment = CL::BlockComment, .line_comment = CL::LineComment, .any = CL::ANY_CHAR},
    .punctuation = {CL::Whitespace, CL::NEWLINE, CL::ANY_CHAR, CL::OPERATORS, CL::LEFT_PAREN, CL::COLON, CL::SEMICOLON},
    .name = CL::ID,
    .keywords = brace_keywords(csharp::kDecisionKeywords<CL>),
    .operators = csharp::kComplexityOperators<CL>,
    .directive = complexity_directive};

// A name, `>` or `]` with the `?` of a nullable type after it is one token: no conditional.
HandMatch complexity_token(const HandText& s, std::size_t p) {
  const HandMatch m = brace_complexity_token<CSharpComplexityForms, kComplexity>(s, p);
  const char32_t c = s.at(p);
  const std::size_t mark = p + m.length;
  if ((c == U'>' || c == U']' || CSharpComplexityForms::complexity_name_start(c)) && s.at(mark) == U'?' &&
      mark < s.size() && csharp::nullable_mark_follows([&](std::size_t k) { return s.at(mark + k); })) {
    return {CL::NULLABLE_TYPE_MARK, m.length + 1};
  }
  return m;
}

// The assertion grammar's lexer: `Assert.` wherever its letters stand, the semicolon, strings,
// one-character literals and comments (those two skipped); every other character is a token
// of its own.
constexpr BraceAssertions kAssertions{
    .quoting = {.literal = AL::LITERAL, .quoted_character = AL::LITERAL_CHAR, .verbatim = AL::VERBATIM_STRING,
                .block_comment = AL::BlockComment, .line_comment = AL::LineComment, .any = AL::ANY_CHAR},
    .blank = AL::Whitespace,
    .line_break = AL::NEWLINE,
    .semicolon = AL::SEMICOLON,
    .starts = csharp::kAssertionStarts<AL>};

HandMatch assertion_token(const HandText& s, std::size_t p) {
  return brace_assertion_token<CSharpForms, kAssertions>(s, p);
}

// The literals of the token set the function-scan, cohesion and argument grammars share: the
// same rules, their parser literals numbered otherwise (the cohesion grammar has `get`, `set`
// and its own access words among them). The literals are read from the generated lexer's
// vocabulary, the named rules from its constants, so one reading serves all three.
template <class L>
const VocabularyLiterals& scan_literals() {
  static const VocabularyLiterals literals(lexer_twin<L>()->getVocabulary(),
                                           [](std::size_t, std::u32string_view) { return true; });
  return literals;
}

// The type of the literal the `n` characters at `p` spell, or 0. Always inlined: the scan lexers
// ask it at nearly every name and mark, and the call cost them more than the lookup.
__attribute__((always_inline)) inline std::size_t literal_spelled(const VocabularyLiterals& literals, const HandText& s,
                                                                  std::size_t p, std::size_t n) {
  for (const auto& [text, type] : literals.starting(s.at(p)))
    if (text.size() == n && s.starts(p, text)) return type;
  return 0;
}

// The length of `'@'? ( [A-Za-z_] | WIDE_LETTER ) ( [0-9A-Za-z_] | WIDE_LETTER )*` at `p`, or 0.
std::size_t scan_id_length(const HandText& s, std::size_t p) {
  const std::size_t at = s.at(p) == U'@' ? 1 : 0;
  if (!is_wide_name_start(s.at(p + at))) return 0;
  return at + 1 + s.run(p + at + 1, is_wide_name_part);
}

// The length of the ( '.' ID )* run at `p`, every step of it taken.
std::size_t scan_dotted_tail(const HandText& s, std::size_t p) {
  std::size_t i = p;
  while (s.at(i) == U'.') {
    const std::size_t n = scan_id_length(s, i + 1);
    if (n == 0) break;
    i += 1 + n;
  }
  return i - p;
}

// The length of a directive word and the rest of its line through the line break at `q` (the
// character after the word), at least `least` characters before the break, counted from `p`;
// or 0. As `SHARP WORD ~[\n\r]+? '\r'? '\n'` (or `*?`) reads it: the body stops at the first
// line break, and a lone '\r' ends no line.
std::size_t directive_line_length(const HandText& s, std::size_t p, std::size_t q, std::size_t least) {
  const std::size_t n = s.to_line_end(q);
  if (n < least) return 0;
  const std::size_t brk = q + n;
  if (s.at(brk) == U'\n' && brk < s.size()) return brk + 1 - p;
  if (s.at(brk) == U'\r' && s.at(brk + 1) == U'\n' && brk + 1 < s.size()) return brk + 2 - p;
  return 0;
}

// The length from `p` of a definition continued over lines, from `q` (after `#define`) on, or 0:
//   ( B )* ( '\\' [\t ]* '\r'? '\n' ( B )* )+ ( '//' ~[\n\r]* )? '\r'? '\n'
// with B = ~[\n\r/] | '/' ~[/\n\r], every reading followed at once and the longest that ends
// taken, as the lexer matches it: a backslash is both a character of the line and the start
// of a continuation, a '/' takes the character after it along.
std::size_t continued_definition_length(const HandText& s, std::size_t p, std::size_t q) {
  enum : unsigned {
    kLine = 1,          // in a line before any continuation
    kContinued = 2,     // in a line after one
    kSlash = 4,         // after a '/' of a line before any continuation
    kContinuedSlash = 8,
    kBackslash = 16,    // after a continuation's backslash and blanks
    kReturn = 32,       // after a continuation's '\r'
    kComment = 64,      // in the closing comment
    kLastReturn = 128,  // after the last line's '\r'
  };
  unsigned live = kLine;
  std::size_t best = 0;
  for (std::size_t i = q; live != 0 && i < s.size(); ++i) {
    const char32_t c = s.at(i);
    const bool line_break = c == U'\n' || c == U'\r';
    unsigned next = 0;
    if (live & kLine) {
      if (c == U'/') {
        next |= kSlash;
      } else if (!line_break) {
        next |= kLine | (c == U'\\' ? kBackslash : 0);
      }
    }
    if (live & kContinued) {
      if (c == U'/') {
        next |= kContinuedSlash;
      } else if (!line_break) {
        next |= kContinued | (c == U'\\' ? kBackslash : 0);
      }
    }
    if ((live & kSlash) && c != U'/' && !line_break) next |= kLine;
    if (live & kContinuedSlash) {
      if (c == U'/') {
        next |= kComment;
      } else if (!line_break) {
        next |= kContinued;
      }
    }
    if (live & kBackslash) {
      if (c == U' ' || c == U'\t') next |= kBackslash;
      else if (c == U'\r') next |= kReturn;
      else if (c == U'\n') next |= kContinued;
    }
    if ((live & kReturn) && c == U'\n') next |= kContinued;
    if ((live & (kContinued | kComment | kLastReturn)) && c == U'\n') best = i + 1 - p;
    if ((live & (kContinued | kComment)) && c == U'\r') next |= kLastReturn;
    if ((live & kComment) && !line_break) next |= kComment;
    live = next;
  }
  return best;
}

// A directive at '#': a conditional's word, or a line the lexer skips; else the '#' alone.
template <class L>
HandMatch scan_directive(const HandText& s, std::size_t p) {
  const std::size_t q = p + 1;
  if (s.starts(q, U"ifndef")) return {L::PRE_PROC_IFNDEF, 7};
  if (s.starts(q, U"ifdef")) return {L::PRE_PROC_IFDEF, 6};
  if (s.starts(q, U"if")) return {L::PRE_PROC_IF, 3};
  if (s.starts(q, U"else")) return {L::PRE_PROC_ELSE, 5};
  if (s.starts(q, U"endif")) return {L::PRE_PROC_ENDIF, 6};
  std::size_t n = 0;
  if (s.starts(q, U"define")) {
    n = std::max(continued_definition_length(s, p, q + 6), directive_line_length(s, p, q + 6, 1));
  } else if (s.starts(q, U"endregion")) {
    const std::size_t e = q + 9;
    if (s.at(e) == U'\n' && e < s.size()) n = e + 1 - p;
    else if (s.at(e) == U'\r' && s.at(e + 1) == U'\n' && e + 1 < s.size()) n = e + 2 - p;
  } else if (s.starts(q, U"region")) {
    n = directive_line_length(s, p, q + 6, 0);
  } else {
    for (const std::u32string_view w : {U"include", U"pragma", U"warning", U"error", U"undef"})
      if (s.starts(q, w)) {
        n = directive_line_length(s, p, q + w.size(), 1);
        break;
      }
  }
  if (n > 0) return {0, n, true};
  return {L::SHARP, 1};
}

// The scan lexer's longest match at `p`, the earlier rule on a tie.
template <class L>
HandMatch scan_token(const HandText& s, std::size_t p) {
  const VocabularyLiterals& literals = scan_literals<L>();
  const char32_t c = s.at(p);
  switch (c) {
    case U' ':
    case U'\t':
      return {L::Whitespace, s.run(p, [](char32_t b) { return b == U' ' || b == U'\t'; }), true};
    case U'\n':
      return {L::NEWLINE, 1, true};
    case U'\r':
      return s.at(p + 1) == U'\n' && p + 1 < s.size() ? HandMatch{L::NEWLINE, 2, true} : HandMatch{L::ANY_CHAR, 1};
    case U'#':
      return scan_directive<L>(s, p);
    case U'"':
      if (const std::size_t n = nongreedy_quoted_length(s.text(), p, U'"', U"\\\"")) return {L::LITERAL, n};
      return {L::ANY_CHAR, 1};
    case U'\'':
      if (const std::size_t n = character_literal_length(s, p)) return {L::LITERAL_CHAR, n};
      return {L::ANY_CHAR, 1};
    case U'/':
      if (const std::size_t n = s.delimited(p, U"/*", U"*/")) return {L::BlockComment, n, true};
      if (s.at(p + 1) == U'/' && p + 1 < s.size()) return {L::LineComment, s.to_line_end(p), true};
      return {L::ANY_CHAR, 1};
    case U'=':
      if (s.at(p + 1) == U'>') return {L::ARROW_OPERATOR, 2};
      break;
    case U'[':
      if (s.at(p + 1) == U']') return {literal_spelled(literals, s, p, 2), 2};
      break;
    case U'@':
      if (const std::size_t n = s.verbatim(p)) return {L::VERBATIM_STRING, n};
      break;
    case U'.': {
      const std::size_t id = scan_id_length(s, p + 1);
      if (id > 0) {
        if (const std::size_t tail = scan_dotted_tail(s, p + 1 + id)) return {L::SCOPED_NAME, 1 + id + tail};
      }
      return {L::SCOPER, 1};
    }
    default:
      break;
  }
  if (is_ascii_digit(c)) {
    const std::size_t n = s.run(p, is_ascii_digit);
    if (n == 1)
      if (const std::size_t type = literal_spelled(literals, s, p, 1)) return {type, 1};
    return {L::INT, n};
  }
  if (const std::size_t id = scan_id_length(s, p)) {
    if (const std::size_t tail = scan_dotted_tail(s, p + id)) return {L::SCOPED_NAME, id + tail};
    if (c != U'@') {
      if (const std::size_t type = literal_spelled(literals, s, p, id)) return {type, id};
      // The one rule of several words.
      for (const auto& [w, type] : csharp::kStatementKeywords<L>)
        if (w.size() == id && s.starts(p, w)) return {type, id};
    }
    return {L::ID, id};
  }
  if (const std::size_t type = literal_spelled(literals, s, p, 1)) return {type, 1};
  return {L::ANY_CHAR, 1};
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

std::vector<LexedToken> lex_csharp_assertions(std::u32string_view chars) {
  return lex_hand(HandText(chars), assertion_token);
}

std::vector<LexedToken> lex_csharp_scan(std::u32string_view chars) {
  return lex_hand(HandText(chars), scan_token<generated::CSharpMicroLexer>);
}

std::vector<LexedToken> lex_csharp_cohesion(std::u32string_view chars) {
  return lex_hand(HandText(chars), scan_token<generated::CSharpCohesionLexer>);
}

}  // namespace hotspots_lumora::languages
