#pragma once

// Rules the C-family lexers (complexity, nesting, the shared token set) write alike, read by
// hand: a character literal, a raw string, an `if` followed by a word (`if constexpr`,
// `if consteval`), and the skipped blanks, line breaks and comments.

#include <cstddef>
#include <string_view>

#include "hotspots_lumora/languages/cpp/raw_strings.hpp"
#include "hotspots_lumora/languages/lexing/hand_literal_lexing.hpp"

namespace hotspots_lumora::languages {

// The length of a character literal at `p` ('x', '\n', '\x7b', '\173'), or 0: one character
// but a quote, a backslash or a line break, or a backslash, any character but a line break and
// characters up to the first quote, none a backslash or a line break.
inline std::size_t char_literal_length(const HandText& s, std::size_t p) {
  const auto breaks = [](char32_t c) { return c == U'\n' || c == U'\r'; };
  if (p + 2 >= s.size()) return 0;
  const char32_t c1 = s.at(p + 1);
  if (c1 != U'\\') return c1 != U'\'' && !breaks(c1) && s.at(p + 2) == U'\'' ? 3 : 0;
  if (breaks(s.at(p + 2))) return 0;
  for (std::size_t i = p + 3; i < s.size(); ++i) {
    const char32_t c = s.at(i);
    if (c == U'\'') return i + 1 - p;
    if (c == U'\\' || breaks(c)) return 0;
  }
  return 0;
}

// The length of a raw string at `p` as the grammars' RAW_LITERAL and raw_strings::read_rest
// read it, or 0 where none begins there (no opener, or a name character before it). Always
// inlined, with the opener it reads: the lexers ask it at every name that starts with u, U, L
// or R, and as two calls it cost them more than the reading.
__attribute__((always_inline)) inline std::size_t raw_string_length(const HandText& s, std::size_t p) {
  const auto at = [&s](std::size_t i) { return s.at(i); };
  const std::size_t opener = raw_strings::opener_length(at, s.size(), p);
  if (opener == 0 || !raw_strings::begins_here(at, p)) return 0;
  return raw_strings::end_of(at, s.size(), p, p + opener) - p;
}

// A string (`'"' ( '\\\\' | '\\"' | ~[\n\r] )*? '"'`) or character literal at `p`, of the
// given types, a lone quote being `any`; length 0 at any other character.
inline HandMatch cstyle_quoted(const HandText& s, std::size_t p, std::size_t literal, std::size_t char_literal,
                               std::size_t any) {
  std::size_t n = 0;
  switch (s.at(p)) {
    case U'"':
      n = nongreedy_quoted_length(s.text(), p, U'"', U"\\\"");
      return n == 0 ? HandMatch{any, 1} : HandMatch{literal, n};
    case U'\'':
      n = char_literal_length(s, p);
      return n == 0 ? HandMatch{any, 1} : HandMatch{char_literal, n};
    default:
      return {};
  }
}

// The token types of the blanks, line breaks and comments the C-family lexers read alike.
struct CStyleSkipped {
  std::size_t blank, line_break, block_comment, line_comment, any;
};

// Blanks (a form feed among them), a line break, or a block or line comment at `p`, all
// skipped, as `[\t\f ]+`, `'\r'? '\n'`, `'/*' .*? '*/'` and `'//' ~[\n\r]*` read them (a lone
// '\r', and a '/' that opens no comment, being `any`); length 0 at any other character.
__attribute__((always_inline)) inline HandMatch cstyle_skipped(const HandText& s, std::size_t p,
                                                               const CStyleSkipped& t) {
  switch (s.at(p)) {
    case U' ':
    case U'\t':
    case U'\f':
      return {t.blank, s.run(p, [](char32_t b) { return b == U' ' || b == U'\t' || b == U'\f'; }), true};
    case U'\n':
      return {t.line_break, 1, true};
    case U'\r':
      return s.at(p + 1) == U'\n' ? HandMatch{t.line_break, 2, true} : HandMatch{t.any, 1};
    case U'/':
      if (const std::size_t n = s.delimited(p, U"/*", U"*/")) return {t.block_comment, n, true};
      if (s.at(p + 1) == U'/') return {t.line_comment, s.to_line_end(p), true};
      return {t.any, 1};
    default:
      return {};
  }
}

// The skipped tokens of a lexer that names them as the C-family grammars do.
template <class L>
inline constexpr CStyleSkipped kCStyleSkipped{L::Whitespace, L::NEWLINE, L::BlockComment, L::LineComment, L::ANY_CHAR};

// The brackets and statement end of the C-family lexers, one character each, and the text
// they skip.
struct CStylePunctuation {
  std::size_t left_paren, right_paren, left_brace, right_brace, semicolon;
  CStyleSkipped skipped;
};

// A bracket or ';' at `p`, or skipped text as cstyle_skipped reads it; length 0 at any other
// character.
__attribute__((always_inline)) inline HandMatch cstyle_punctuation(const HandText& s, std::size_t p,
                                                                   const CStylePunctuation& t) {
  switch (s.at(p)) {
    case U'(':
      return {t.left_paren, 1};
    case U')':
      return {t.right_paren, 1};
    case U'{':
      return {t.left_brace, 1};
    case U'}':
      return {t.right_brace, 1};
    case U';':
      return {t.semicolon, 1};
    default:
      return cstyle_skipped(s, p, t.skipped);
  }
}

// The end of ( ~[\n\r] | '\\' [\t ]* '\r'? '\n' )* from `from`, read as far as it goes: a line
// goes on past its break where a backslash and only blanks end it.
inline std::size_t directive_rest_end(const HandText& s, std::size_t from) {
  std::size_t i = from;
  std::size_t line = from;
  while (true) {
    while (i < s.size() && s.at(i) != U'\n' && s.at(i) != U'\r') ++i;
    if (i >= s.size()) return i;
    std::size_t j = i;
    while (j > line && (s.at(j - 1) == U' ' || s.at(j - 1) == U'\t')) --j;
    if (j == line || s.at(j - 1) != U'\\') return i;
    if (s.at(i) == U'\n') {
      i += 1;
    } else if (s.at(i + 1) == U'\n') {
      i += 2;
    } else {
      return i;
    }
    line = i;
  }
}

// The length of `if`, blanks and `word` at `p` (an `if` at `p`), or 0.
inline std::size_t if_then_word(const HandText& s, std::size_t p, std::u32string_view word, bool negation) {
  const auto blanks = [&](std::size_t i) { return s.run(i, [](char32_t c) { return c == U' ' || c == U'\t'; }); };
  std::size_t i = p + 2;
  const std::size_t before = blanks(i);
  i += before;
  if (negation && s.at(i) == U'!') {
    ++i;
    i += blanks(i);
  } else if (before == 0) {
    return 0;
  }
  return s.starts(i, word) ? i + word.size() - p : 0;
}

}  // namespace hotspots_lumora::languages
