#pragma once

// The words whose token depends on the characters around them, read the same by the generated
// BrightScript lexer (as it emits a token) and its hand-written twin, so that both give one
// type. The grammar skips line breaks, so what a word means on its line is settled here:
// - `next` standing as a statement (first on its line or after a ':', and no key, member,
//   assignment or call after it) closes a counted or each loop, like `end for`;
// - the `if` of `else if` continues its if, like `elseif`, rather than opening one;
// - a `then` with a statement after it on its line ends the condition of a one-line if, which
//   has no `end if`;
// - the `for` or `while` of `exit for`, `continue while` is a name: it opens no loop and is no
//   decision;
// - a '?' where a statement begins prints; elsewhere it is the ternary operator.
// `at(i)` is the text's character at `i`, 0 past either end.

#include <cstddef>
#include <string_view>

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

// The word before `start` on its line, past blanks, is `word` (lower case) in any letter case.
template <class At>
bool follows_word(const At& at, std::size_t start, std::u32string_view word) {
  std::size_t q = start;
  while (q > 0 && is_blank(at(q - 1))) --q;
  if (q < word.size()) return false;
  const std::size_t first = q - word.size();
  for (std::size_t k = 0; k < word.size(); ++k) {
    if (folded(at(first + k)) != word[k]) return false;
  }
  return first == 0 || !is_name_part(at(first - 1));
}

// The `if` at `start` comes right after the word `else` on its line.
template <class At>
bool if_follows_else(const At& at, std::size_t start) {
  return follows_word(at, start, U"else");
}

// The `for` or `while` at `start` is the second word of `exit for`, `continue while` and
// the like: a jump out of a loop or on to its next round, which opens no loop.
template <class At>
bool loop_word_ends_a_jump(const At& at, std::size_t start) {
  return follows_word(at, start, U"exit") || follows_word(at, start, U"continue");
}

// The '?' at `start` stands where a statement begins (first on its line, after a ':' or
// after the `then` or `else` of a one-line if): the short form of print, not a ternary.
template <class At>
bool question_mark_prints(const At& at, std::size_t start) {
  std::size_t q = start;
  while (q > 0 && is_blank(at(q - 1))) --q;
  const char32_t before = q > 0 ? at(q - 1) : U'\n';
  return before == U'\n' || before == U'\r' || before == U':' || follows_word(at, start, U"then") ||
         follows_word(at, start, U"else");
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
