#pragma once

// Rules the C-family measure lexers (complexity, nesting) write alike, read by hand: a
// character literal and an `if` followed by a word (`if constexpr`, `if consteval`).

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
