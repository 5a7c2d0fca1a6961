#pragma once

// Rules the C-family lexers (complexity, nesting, the shared token set) write alike, read by
// hand: a character literal, an `if` followed by a word (`if constexpr`, `if consteval`), and
// the skipped blanks, line breaks and comments.

#include <cstddef>
#include <string_view>

#include "hotspots_lumora/languages/hand_literal_lexing.hpp"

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

// The token types of the blanks, line breaks and comments the C-family lexers read alike.
struct CStyleSkipped {
  std::size_t blank, line_break, block_comment, line_comment, any;
};

// Blanks (a form feed among them), a line break, or a block or line comment at `p`, all
// skipped, as `[\t\f ]+`, `'\r'? '\n'`, `'/*' .*? '*/'` and `'//' ~[\n\r]*` read them (a lone
// '\r', and a '/' that opens no comment, being `any`); length 0 at any other character.
inline HandMatch cstyle_skipped(const HandText& s, std::size_t p, const CStyleSkipped& t) {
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
