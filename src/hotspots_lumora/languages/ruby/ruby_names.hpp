#pragma once

// Ruby's names: ASCII letters, digits and "_", and every character beyond ASCII. Ruby reads its
// source as UTF-8 and takes any character past ASCII into a name, a sign, an arrow, an emoji or
// a no-break space as well as a letter (`∂x`, `→`, `🎉`, `x‿y`), where most languages take the
// wide letters only (wide_letters.hpp): read with those alone, `def ∂x(a)` was a method `∂`.
// The grammars write the same set as the fragment NON_ASCII of RubySharedRulesLexer.g4.
//
// A byte-order mark that opens the text is no name's: the decoder leaves it as a character of
// its own, and so do the grammars. Anywhere else it is a character beyond ASCII like any other.

#include <cstddef>
#include <string_view>

#include "hotspots_lumora/languages/lexing/wide_letters.hpp"

namespace hotspots_lumora::languages {

inline constexpr char32_t kByteOrderMark = 0xFEFF;

// A name's first character and its further ones, for a character that is not the text's first
// (within a name, after a sign or a dot): the ASCII ones most names are made of ([A-Za-z_]
// first, [0-9A-Za-z_] after) looked up in the tables of wide_letters.hpp, anything past them.
__attribute__((always_inline)) constexpr bool is_ruby_name_start(char32_t c) {
  return c < 0x80 ? kWideNameStart[c] : true;
}
__attribute__((always_inline)) constexpr bool is_ruby_name_char(char32_t c) {
  return c < 0x80 ? kWideNamePart[c] : true;
}

// The same for the character `c` at index `i` of the text, which may be its first.
__attribute__((always_inline)) constexpr bool is_ruby_name_start_at(char32_t c, std::size_t i) {
  return is_ruby_name_start(c) && (i != 0 || c != kByteOrderMark);
}
__attribute__((always_inline)) constexpr bool is_ruby_name_char_at(char32_t c, std::size_t i) {
  return is_ruby_name_char(c) && (i != 0 || c != kByteOrderMark);
}

// The end of the name that starts at `i` of `text` (`i` itself when none does).
constexpr std::size_t ruby_name_end(std::u32string_view text, std::size_t i) {
  if (i >= text.size() || !is_ruby_name_start_at(text[i], i)) return i;
  ++i;
  while (i < text.size() && is_ruby_name_char(text[i])) ++i;
  return i;
}

}  // namespace hotspots_lumora::languages
