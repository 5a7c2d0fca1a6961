#pragma once

// Whether a '/' may open a regular expression, told by the characters before it on its line:
// not after an operand (a name or number, a quoted text, a closing ')' or ']'), where it
// divides ('a / b / c', every division of a minified line), unless that name is a keyword an
// expression follows ('return /x/'). Read as a pattern, a division ran to the next '/' of its
// line and took the braces, keywords and operators between with it. Spaces and tabs before
// the '/' are passed over. Every JavaScript/TypeScript lexer and its hand-written twin tell it
// so, so that the measures see the tokens the function scan sees.

#include <cstddef>
#include <string_view>

#include "hotspots_lumora/languages/lexing/wide_letters.hpp"

namespace hotspots_lumora::languages::ecmascript_regex {

// A character of a name: an ASCII letter or digit, '_', '$' or a letter beyond ASCII ('größe / 2'
// divides as 'size / 2' does).
inline bool name_char(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'_' || c == U'$' ||
         is_wide_letter(c);
}

// `before(k)`: the k-th character before the '/' (1 is the one right before it), 0 before the
// start of the text.
template <class Before>
bool may_start(const Before& before) {
  std::size_t k = 1;
  char32_t c = before(k);
  while (c == U' ' || c == U'\t') c = before(++k);
  if (c == U')' || c == U']' || c == U'"' || c == U'\'' || c == U'`') return false;
  if (!name_char(c)) return true;
  // The word before, up to one character longer than the longest keyword.
  char32_t word[11];
  std::size_t n = 0;
  while (name_char(c) && n < 11) {
    word[n++] = c;
    c = before(++k);
  }
  if (name_char(c)) return false;
  for (const std::u32string_view keyword : {U"return", U"typeof", U"case", U"do", U"else", U"in", U"of", U"new",
                                            U"delete", U"void", U"throw", U"instanceof", U"yield", U"await"}) {
    if (keyword.size() != n) continue;
    bool same = true;
    for (std::size_t i = 0; i < n && same; ++i) same = word[n - 1 - i] == keyword[i];
    if (same) return true;
  }
  return false;
}

// Whether a word may start right after `before`, the character before it (0 at the start of
// the text): not inside a longer name ('rethrow', 'lowercase', 'xcatch', '$case', a letter
// beyond ASCII ('çif'), the private name '#catch'); a character beyond ASCII that is no letter (a
// no-break space, '×') stands beside a word as any other sign does. A member's '.' may stand
// before it: a promise's `.catch(` takes the error path as a catch clause does.
inline bool word_may_start(char32_t before) { return !name_char(before) && before != U'#'; }

// Whether a statement keyword ('if', 'for', 'while') may start right after `before`: as a
// word, and not as a member ('a.if', 'a?.for', 'this.#while'). Minified code writes its heads
// right after ';', '{', '}' or ')' ('{if(a)'), which count as any other.
inline bool keyword_may_start(char32_t before) { return word_may_start(before) && before != U'.'; }

}  // namespace hotspots_lumora::languages::ecmascript_regex
