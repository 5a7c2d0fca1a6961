#pragma once

// The letters beyond ASCII that names take, for every language whose names are letters, digits
// and a few signs: whole blocks of scripts (Latin beyond ASCII, Greek, Cyrillic, the scripts of
// India, CJK, Hangul, ...), without the blanks, punctuation, arrows, operators, box drawing,
// ideographic space and marks, byte-order mark and replacement character between them. A
// character of those left out stays a character of its own beside a name, as before.
//
// Among the CJK symbols and punctuation the letters are in: the iteration and closing marks and
// the ideographic zero (々 〆 〇), the Hangzhou numerals (〡-〩), the kana repeat marks (〱-〵)
// and 〸-〼, all of them a name's first character by Unicode's identifier rule (ID_Start) and
// the rules of Java, C#, JavaScript, Swift, Scala, C and C++. So too the characters that
// rule takes only after a name's first character (ID_Continue): the zero-width non-joiner and
// joiner, which Java, C#, JavaScript, Swift, Scala, Visual Basic, C and C++ take inside names
// (and which join emoji), the middle dot (·) and the katakana middle dots (・ ･). They stand in
// no language's text outside a name, a string or a comment, so reading them as letters that may
// also begin a name reads no valid text otherwise.
//
// Every grammar that takes such letters writes them as this fragment, character for character,
// so that a hand-written lexer (which asks is_wide_letter) and its grammar agree:
//
//   fragment WIDE_LETTER : [\u00AA\u00B5\u00B7\u00BA\u00C0-\u00D6\u00D8-\u00F6\u00F8-\u1FFF\u200C\u200D\u2070-\u218F\u2C00-\u2FFF\u3005-\u3007\u3021-\u3029\u3031-\u3035\u3038-\u303C\u3040-\uD7FF\uF900-\uFDFF\uFE70-\uFEFE\uFF21-\uFF3A\uFF41-\uFF5A\uFF65-\uFFDC\u{10000}-\u{EFFFF}] ;

#include <array>
#include <string_view>

namespace hotspots_lumora::languages {

constexpr bool is_wide_letter(char32_t c) {
  if (c < 0x80) return false;
  if (c < 0xC0) return c == 0xAA || c == 0xB5 || c == 0xB7 || c == 0xBA;
  if (c <= 0x1FFF) return c != 0xD7 && c != 0xF7;
  if (c < 0x3040) {
    return c == 0x200C || c == 0x200D || (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FFF) ||
           (c >= 0x3005 && c <= 0x3007) || (c >= 0x3021 && c <= 0x3029) || (c >= 0x3031 && c <= 0x3035) ||
           (c >= 0x3038 && c <= 0x303C);
  }
  return c <= 0xD7FF || (c >= 0xF900 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFE) || (c >= 0xFF21 && c <= 0xFF3A) ||
         (c >= 0xFF41 && c <= 0xFF5A) || (c >= 0xFF65 && c <= 0xFFDC) || (c >= 0x10000 && c <= 0xEFFFF);
}

// The ASCII characters of a name rule as a table, for `ascii_or_wide`.
constexpr std::array<bool, 128> ascii_name_chars(std::string_view signs, bool digits) {
  std::array<bool, 128> table{};
  for (char c = 'a'; c <= 'z'; ++c) table[static_cast<unsigned char>(c)] = true;
  for (char c = 'A'; c <= 'Z'; ++c) table[static_cast<unsigned char>(c)] = true;
  if (digits)
    for (char c = '0'; c <= '9'; ++c) table[static_cast<unsigned char>(c)] = true;
  for (char c : signs) table[static_cast<unsigned char>(c)] = true;
  return table;
}

// A name character: one of the rule's ASCII characters, or a wide letter. One look-up for the
// ASCII characters most text is made of, the wide set asked only beyond them.
template <const std::array<bool, 128>& Ascii>
__attribute__((always_inline)) inline bool ascii_or_wide(char32_t c) {
  return c < 0x80 ? Ascii[c] : is_wide_letter(c);
}

// The names most grammars write, ( [A-Z_a-z] | WIDE_LETTER ) ( [0-9A-Z_a-z] | WIDE_LETTER )*:
// a name's first character and its further ones.
inline constexpr auto kWideNameStart = ascii_name_chars("_", false);
inline constexpr auto kWideNamePart = ascii_name_chars("_", true);
__attribute__((always_inline)) inline bool is_wide_name_start(char32_t c) { return ascii_or_wide<kWideNameStart>(c); }
__attribute__((always_inline)) inline bool is_wide_name_part(char32_t c) { return ascii_or_wide<kWideNamePart>(c); }

// The characters beyond the wide letters and ASCII that Rust's, Go's and Kotlin's names take
// after their first character: connector punctuation (‿ ⁀ ⁔ ︳ ︴ ﹍ ﹎ ﹏ ＿), variation
// selectors and combining half marks, and the fullwidth digits (０-９). None begins a
// name. Go and Kotlin take only the digits there; the others, which no text of theirs holds
// outside its strings and comments, they read as part of a name too. Grammars write the set as
// this fragment, character for character:
//
//   fragment WIDE_NAME_TAIL : [\u203F\u2040\u2054\uFE00-\uFE0F\uFE20-\uFE2F\uFE33\uFE34\uFE4D-\uFE4F\uFF10-\uFF19\uFF3F] ;
constexpr bool is_wide_name_tail(char32_t c) {
  if (c < 0xFE00) return c == 0x203F || c == 0x2040 || c == 0x2054;
  return c <= 0xFE0F || (c >= 0xFE20 && c <= 0xFE2F) || c == 0xFE33 || c == 0xFE34 || (c >= 0xFE4D && c <= 0xFE4F) ||
         (c >= 0xFF10 && c <= 0xFF19) || c == 0xFF3F;
}

// A further character of those names, ( [0-9A-Z_a-z] | WIDE_LETTER | WIDE_NAME_TAIL ): one
// look-up for ASCII, the tail asked only beyond the wide letters.
__attribute__((always_inline)) inline bool is_wide_name_part_or_tail(char32_t c) {
  return c < 0x80 ? kWideNamePart[c] : is_wide_letter(c) || is_wide_name_tail(c);
}

}  // namespace hotspots_lumora::languages
