#pragma once

// An end marker of a construct, `end if`, `end while`, `end for` or `end match`, alone on its
// line: it closes the construct and decides nothing. Anywhere else those words are code
// (`for (i <- 0 until end if p(i))`, `r.end match { ... }`), so a marker needs only blanks
// before it on its line and only blanks or a line comment after it.

#include <cstddef>
#include <string_view>

namespace hotspots_lumora::languages {

// The length of the marker's `end`, blanks and word at `start` of `text`, where one stands
// alone on its line there; else 0.
inline std::size_t scala_end_marker_length(std::u32string_view text, std::size_t start) {
  const auto blank = [](char32_t c) { return c == U' ' || c == U'\t'; };
  for (std::size_t i = start; i > 0 && text[i - 1] != U'\n' && text[i - 1] != U'\r'; --i) {
    if (!blank(text[i - 1])) return 0;
  }
  if (text.substr(start, 3) != U"end") return 0;
  std::size_t p = start + 3;
  while (p < text.size() && blank(text[p])) ++p;
  if (p == start + 3) return 0;
  std::size_t end = 0;
  for (const std::u32string_view word : {U"if", U"while", U"for", U"match"}) {
    if (text.substr(p, word.size()) == word) end = p + word.size();
  }
  if (end == 0) return 0;
  std::size_t q = end;
  while (q < text.size() && blank(text[q])) ++q;
  const bool alone = q == text.size() || text[q] == U'\n' || text[q] == U'\r' || text.substr(q, 2) == U"//";
  return alone ? end - start : 0;
}

}  // namespace hotspots_lumora::languages
