#include "hotspots_lumora/languages/rust/rust_lexer.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "RustLexer.h"
#include "hotspots_lumora/languages/lexing/hand_literal_lexing.hpp"
#include "hotspots_lumora/languages/lexing/kept_lexing.hpp"
#include "hotspots_lumora/languages/lexing/vocabulary_literals.hpp"
#include "hotspots_lumora/languages/lexing/wide_letters.hpp"

namespace hotspots_lumora::languages {

namespace {

using L = generated::RustLexer;

// Rust's block comments nest.
using RustText = NestedCommentText;

bool is_bin_digit(char32_t c) { return c == U'0' || c == U'1'; }

// The length of NON_KEYWORD_IDENTIFIER at `p` (a letter and word characters, or '_' and at
// least one more), or 0.
std::size_t name_length(const HandText& s, std::size_t p) {
  const char32_t c = s.at(p);
  // Names take wide letters wherever an ASCII letter may stand.
  if (is_ascii_letter(c) || (c >= 0x80 && is_wide_letter(c))) return 1 + s.run(p + 1, is_wide_name_part_or_tail);
  if (c != U'_') return 0;
  const std::size_t rest = s.run(p + 1, is_wide_name_part_or_tail);
  return rest == 0 ? 0 : 1 + rest;
}

// The length of RAW_STRING_CONTENT at `p`: k '#', '"', up to the first '"' followed by k '#';
// 0 where it does not close. The text's memo of closes looked for in vain keeps a run of
// unclosed openers from reading on to the end at each of them.
std::size_t raw_string_content(const HandText& s, std::size_t p) {
  std::size_t hashes = 0;
  while (s.at(p + hashes) == U'#') ++hashes;
  const std::size_t open = p + hashes;
  if (s.at(open) != U'"' || open >= s.size()) return 0;
  // The closes, each a prefix of one lasting text, as the memo keeps what it is given.
  static const std::u32string kCloses = U"\"" + std::u32string(255, U'#');
  if (hashes < kCloses.size()) {
    const std::size_t n = s.delimited(open, U"\"", std::u32string_view(kCloses).substr(0, hashes + 1));
    return n == 0 ? 0 : hashes + n;
  }
  const std::u32string_view text = s.text();
  for (std::size_t q = text.find(U'"', open + 1); q != std::u32string_view::npos; q = text.find(U'"', q + 1)) {
    std::size_t k = 0;
    while (k < hashes && s.at(q + 1 + k) == U'#') ++k;
    if (k == hashes) return q + 1 + hashes - p;
  }
  return 0;
}

// The length of `( '\\' . | ~["\\] )* '"'` from `p` (just after the opening quote) to the
// closing quote, or 0 where the text ends first.
std::size_t escaped_string_rest(const HandText& s, std::size_t p) {
  for (std::size_t i = p; i < s.size();) {
    const char32_t c = s.at(i);
    if (c == U'"') return i + 1 - p;
    i += c == U'\\' ? 2 : 1;
  }
  return 0;
}

// The length of BYTE_LITERAL at `p` ("b'"), or 0: the longest of "b'", any one character, "'"
// and "b'", an escape, "'".
std::size_t byte_literal(const HandText& s, std::size_t p) {
  const std::size_t q = p + 2;
  std::size_t best = q < s.size() && s.at(q + 1) == U'\'' ? 4 : 0;
  if (s.at(q) == U'\\' && q + 1 < s.size()) {
    const char32_t e = s.at(q + 1);
    std::size_t escape = 0;
    if (e == U'"' || e == U'\'' || e == U'0' || e == U'\\' || e == U'n' || e == U'r' || e == U't') {
      escape = 2;
    } else if (e == U'x' && is_ascii_hex_digit(s.at(q + 2)) && is_ascii_hex_digit(s.at(q + 3))) {
      escape = 4;
    }
    if (escape != 0 && s.at(q + escape) == U'\'') best = std::max(best, 2 + escape + 1);
  }
  return best;
}

// The length of the integer suffix at `p`, or 0.
std::size_t integer_suffix(const HandText& s, std::size_t p) {
  const char32_t c = s.at(p);
  if (c != U'u' && c != U'i') return 0;
  for (const std::u32string_view rest : {U"128", U"size", U"16", U"32", U"64", U"8"})
    if (s.starts(p + 1, rest)) return 1 + rest.size();
  return 0;
}

// The length of INTEGER_LITERAL at `p` (a digit): the longest of the decimal, binary, octal and
// hexadecimal readings, each with a suffix where one follows.
std::size_t integer_literal(const HandText& s, std::size_t p) {
  const auto digits_or_underscore = [](char32_t c) { return is_ascii_digit(c) || c == U'_'; };
  std::size_t dec = 1;
  while (p + dec < s.size() && digits_or_underscore(s.at(p + dec))) ++dec;
  std::size_t best = dec + integer_suffix(s, p + dec);
  if (s.at(p) != U'0') return best;
  bool (*digit)(char32_t) = nullptr;
  switch (s.at(p + 1)) {
    case U'x':
      digit = is_ascii_hex_digit;
      break;
    case U'o':
      digit = is_ascii_octal_digit;
      break;
    case U'b':
      digit = is_bin_digit;
      break;
    default:
      return best;
  }
  std::size_t q = p + 2;
  while (s.at(q) == U'_') ++q;
  if (q >= s.size() || !digit(s.at(q))) return best;
  while (q < s.size() && (digit(s.at(q)) || s.at(q) == U'_')) ++q;
  return std::max(best, q - p + integer_suffix(s, q));
}

// A quote at `p`: a character literal, a lifetime or label, '\'static' or '\'_', whichever is
// longest; where none is, what the generated lexer drops: the characters a character
// literal's reading took before it failed, and the one it failed at.
HandMatch quote_token(const HandText& s, std::size_t p) {
  // A character literal's body: `read` characters from the quote on, `whole` while its reading
  // may still close with a quote after them.
  std::size_t read = 1;
  bool whole = false;
  const std::size_t q = p + 1;
  const char32_t c = s.at(q);
  if (q < s.size() && c != U'\t' && c != U'\n' && c != U'\r' && c != U'\'') {
    read = 2;
    whole = c != U'\\';
    const char32_t e = s.at(q + 1);
    if (c != U'\\' || q + 1 >= s.size()) {
    } else if (e == U'"' || e == U'\'' || e == U'0' || e == U'\\' || e == U'n' || e == U'r' || e == U't') {
      read = 3, whole = true;
    } else if (e == U'x') {
      read = 3;
      if (is_ascii_octal_digit(s.at(q + 2))) {
        read = 4;
        if (is_ascii_hex_digit(s.at(q + 3))) read = 5, whole = true;
      }
    } else if (e == U'u') {
      read = 3;
      if (s.at(q + 2) == U'{') {
        std::size_t i = q + 3;
        std::size_t n = 0;
        while (n < 6 && is_ascii_hex_digit(s.at(i))) ++i, ++n;
        read = i - p;
        if (n != 0 && s.at(i) == U'}') read = i + 1 - p, whole = true;
      }
    }
  }
  const std::size_t literal = whole && p + read < s.size() && s.at(p + read) == U'\'' ? read + 1 : 0;
  // A lifetime or label.
  const std::size_t name = name_length(s, q);
  if (name != 0 && 1 + name > literal) {
    const bool is_static = name == 6 && s.starts(q, U"static");
    return {is_static ? L::KW_STATICLIFETIME : L::LIFETIME_OR_LABEL, 1 + name};
  }
  if (literal != 0) return {L::CHAR_LITERAL, literal};
  if (c == U'_') return {L::KW_UNDERLINELIFETIME, 2};
  // The reading stopped at the character after what it read (or at the end of the text).
  return {0, std::min(read + 1, s.size() - p), true};
}

// A word at `p`: a keyword, a name, '_', or a literal a word opens (raw names and strings, byte
// literals and strings, raw byte and C strings).
HandMatch word_token(const HandText& s, std::size_t p) {
  const std::size_t n = 1 + s.run(p + 1, is_wide_name_part_or_tail);
  const std::u32string_view word = s.text().substr(p, n);
  const char32_t next = s.at(p + n);
  if (next == U'"' || next == U'#' || next == U'\'') {
    std::size_t literal = 0;
    std::size_t type = 0;
    if (word == U"r") {
      if (next == U'#') {
        if (const std::size_t name = name_length(s, p + 2)) literal = 2 + name, type = L::RAW_IDENTIFIER;
      }
      if (literal == 0) {
        if (const std::size_t content = raw_string_content(s, p + 1)) literal = 1 + content, type = L::RAW_STRING_LITERAL;
      }
    } else if (word == U"b") {
      if (next == U'\'') {
        if (const std::size_t length = byte_literal(s, p)) literal = length, type = L::BYTE_LITERAL;
      } else if (next == U'"') {
        if (const std::size_t rest = escaped_string_rest(s, p + 2)) literal = 2 + rest, type = L::BYTE_STRING_LITERAL;
      }
    } else if (word == U"br" || word == U"cr") {
      if (const std::size_t content = raw_string_content(s, p + 2))
        literal = 2 + content, type = word == U"br" ? L::RAW_BYTE_STRING_LITERAL : L::RAW_C_STRING_LITERAL;
    }
    if (literal != 0) return {type, literal};
  }
  // The grammar's words ('fn', 'Self', '_'), by first letter: a name is a keyword only where it
  // spells one exactly; those written with a '!' ('assert!', 'thread_local!') take the '!' after them.
  static const VocabularyLiterals words(lexer_twin<L>()->getVocabulary(), [](std::size_t, std::u32string_view text) {
    return is_wide_name_start(text.front());
  });
  for (const auto& [text, type] : words.starting(word[0])) {
    if (text == word) return {type, n};
    if (next == U'!' && text.size() == n + 1 && text.back() == U'!' && text.starts_with(word)) return {type, n + 1};
  }
  return {L::NON_KEYWORD_IDENTIFIER, n};
}

HandMatch rust_token(const RustText& s, std::size_t p) {
  const char32_t c = s.at(p);
  if (is_wide_name_start(c)) return word_token(s, p);
  if (is_ascii_digit(c)) return {L::INTEGER_LITERAL, integer_literal(s, p)};
  switch (c) {
    case U' ':
    case U'\t':
      return {L::WHITESPACE, s.run(p, [](char32_t x) { return x == U' ' || x == U'\t'; }), true};
    case U'\n':
      return {L::NEWLINE, 1, true};
    case U'\r':
      return {L::NEWLINE, s.at(p + 1) == U'\n' ? std::size_t{2} : std::size_t{1}, true};
    case U'/':
      if (s.at(p + 1) == U'/') return {L::LINE_COMMENT, s.to_line_end(p), true};
      if (s.at(p + 1) == U'*') {
        if (const std::size_t n = s.block_comment(p)) return {L::BLOCK_COMMENT, n, true};
      }
      break;
    case U'"':
      if (const std::size_t rest = escaped_string_rest(s, p + 1)) return {L::STRING_LITERAL, 1 + rest};
      return {0, s.size() - p, true};
    case U'\'':
      return quote_token(s, p);
    default:
      break;
  }
  // The grammar's operators and punctuation ('+', '>>=', '$crate'): its literals that neither a
  // word nor a quote begins.
  static const VocabularyLiterals symbols(lexer_twin<L>()->getVocabulary(), [](std::size_t, std::u32string_view text) {
    return !is_wide_name_start(text.front()) && text.front() != U'\\';
  });
  if (const HandMatch op = symbols.longest(s, p); op.length != 0) return op;
  // No rule reads it: the generated lexer drops it.
  return {0, 1, true};
}

}  // namespace

std::vector<LexedToken> lex_rust(std::u32string_view chars) { return lex_hand(RustText(chars), rust_token); }

}  // namespace hotspots_lumora::languages
