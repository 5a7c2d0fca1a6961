#pragma once

// The symbols beyond ASCII that operator names take, for a language whose operator names are
// runs of signs and symbols (Scala's `≤`, `→`, `⊹`): the math and other symbols (arrows,
// operators, technical and box-drawing signs, dingbats, the sign blocks of CJK and the full
// and half widths), except where a character is a wide letter (wide_letters.hpp), which stays
// a letter of names, and the replacement character, which stands for bytes that were no text
// (lenient input) and stays a character of its own.
//
// Every grammar that takes such symbols writes them as this fragment, character for character,
// so that a hand-written lexer (which asks is_wide_symbol) and its grammar agree:
//
//   fragment WIDE_SYMBOL : [\u00A6\u00A9\u00AC\u00AE\u00B0-\u00B1\u00D7\u00F7\u2044\u2052\u2190-\u2307\u230C-\u2328\u232B-\u2426\u2440-\u244A\u249C-\u24E9\u2500-\u2767\u2794-\u27C4\u27C7-\u27E5\u27F0-\u2982\u2999-\u29D7\u29DC-\u29FB\u29FE-\u2B73\u2B76-\u2B95\u2B97-\u2BFF\u3004\u3012-\u3013\u3020\u3036-\u3037\u303E-\u303F\uFE62\uFE64-\uFE66\uFF0B\uFF1C-\uFF1E\uFF5C\uFF5E\uFFE2\uFFE4\uFFE8-\uFFEE\uFFFC] ;

#include <utility>

namespace hotspots_lumora::languages {

namespace wide_symbols_detail {

// The fragment's ranges, first and last character of each, in order.
inline constexpr std::pair<char32_t, char32_t> kRanges[] = {
    {0x00A6, 0x00A6}, {0x00A9, 0x00A9}, {0x00AC, 0x00AC}, {0x00AE, 0x00AE}, {0x00B0, 0x00B1}, {0x00D7, 0x00D7},
    {0x00F7, 0x00F7}, {0x2044, 0x2044}, {0x2052, 0x2052}, {0x2190, 0x2307}, {0x230C, 0x2328}, {0x232B, 0x2426},
    {0x2440, 0x244A}, {0x249C, 0x24E9}, {0x2500, 0x2767}, {0x2794, 0x27C4}, {0x27C7, 0x27E5}, {0x27F0, 0x2982},
    {0x2999, 0x29D7}, {0x29DC, 0x29FB}, {0x29FE, 0x2B73}, {0x2B76, 0x2B95}, {0x2B97, 0x2BFF}, {0x3004, 0x3004},
    {0x3012, 0x3013}, {0x3020, 0x3020}, {0x3036, 0x3037}, {0x303E, 0x303F}, {0xFE62, 0xFE62}, {0xFE64, 0xFE66},
    {0xFF0B, 0xFF0B}, {0xFF1C, 0xFF1E}, {0xFF5C, 0xFF5C}, {0xFF5E, 0xFF5E}, {0xFFE2, 0xFFE2}, {0xFFE4, 0xFFE4},
    {0xFFE8, 0xFFEE}, {0xFFFC, 0xFFFC},
};

}  // namespace wide_symbols_detail

// Whether `c` is one of the fragment's symbols. Asked only beyond ASCII, where code is rare
// outside comments and strings: a walk over the few ranges, ended at the first that lies past
// `c`.
constexpr bool is_wide_symbol(char32_t c) {
  for (const auto& [first, last] : wide_symbols_detail::kRanges) {
    if (c < first) return false;
    if (c <= last) return true;
  }
  return false;
}

}  // namespace hotspots_lumora::languages
