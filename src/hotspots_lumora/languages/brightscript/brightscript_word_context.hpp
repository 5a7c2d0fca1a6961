#pragma once

// The words whose token depends on the characters around them, read the same by the generated
// BrightScript lexer (as it emits a token) and its hand-written twin, so that both give one
// type. The grammar skips line breaks, so what a word means on its line is settled here:
// - `next` standing as a statement (first on its line or after a ':', and no key, member,
//   assignment or call after it) closes a counted or each loop, like `end for`;
// - the `if` of `else if` continues its if, like `elseif`, rather than opening one;
// - a `then` with a statement after it on its line ends the condition of a one-line if, which
//   has no `end if`.
// `at(i)` is the text's character at `i`, 0 past either end.

#include <cstddef>

namespace hotspots_lumora::languages::brightscript_words {

inline bool is_blank(char32_t c) { return c == U' ' || c == U'\t'; }
inline char32_t folded(char32_t c) { return c >= U'A' && c <= U'Z' ? c + 32 : c; }
// [\-0-9?A-Z_a-z], the characters that go on a name.
inline bool is_name_part(char32_t c) {
  const char32_t f = folded(c);
  return (f >= U'a' && f <= U'z') || (c >= U'0' && c <= U'9') || c == U'_' || c == U'-' || c == U'?';
}

// The `next` at [start, end): a statement that closes a loop.
template <class At>
bool next_closes_loop(const At& at, std::size_t start, std::size_t end) {
  std::size_t q = start;
  while (q > 0 && is_blank(at(q - 1))) --q;
  const char32_t before = q > 0 ? at(q - 1) : U'\n';
  if (before != U'\n' && before != U'\r' && before != U':') return false;
  std::size_t r = end;
  while (is_blank(at(r))) ++r;
  const char32_t after = at(r);
  return after != U':' && after != U'.' && after != U'=' && after != U'(';
}

// The `if` at `start` comes right after the word `else` on its line.
template <class At>
bool if_follows_else(const At& at, std::size_t start) {
  std::size_t q = start;
  while (q > 0 && is_blank(at(q - 1))) --q;
  if (q < 4) return false;
  const char32_t word[] = {U'e', U'l', U's', U'e'};
  for (std::size_t k = 0; k < 4; ++k) {
    if (folded(at(q - 4 + k)) != word[k]) return false;
  }
  return q == 4 || !is_name_part(at(q - 5));
}

// The `then` ending at `end` has a statement after it on its line (not only a comment).
template <class At>
bool then_has_statement(const At& at, std::size_t end) {
  std::size_t r = end;
  while (is_blank(at(r))) ++r;
  const char32_t c = at(r);
  if (c == 0 || c == U'\n' || c == U'\r' || c == U'\'') return false;
  const bool rem = folded(c) == U'r' && folded(at(r + 1)) == U'e' && folded(at(r + 2)) == U'm' && !is_name_part(at(r + 3));
  return !rem;
}

}  // namespace hotspots_lumora::languages::brightscript_words
