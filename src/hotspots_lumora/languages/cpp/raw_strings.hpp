#pragma once

// A raw string, R"delim( ... )delim" with an encoding prefix (u8, u, U, L) or none, is one
// literal, across lines, whatever quotes, braces and comment marks it holds: read as an
// ordinary string it ended at its first quote and its braces ended the function around it.
// The C-family grammars' lexers match the opener and read the rest here; the hand lexers read
// the whole of it here too. The opener begins a raw string only where no name character stands
// before it (in `u8R"(` the `8R` is none); elsewhere its characters read as they always did.
// One that nothing closes (a text being typed) runs to the end of the text, so its rest is read
// once, however many openers the text holds.

#include <cstddef>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/lexing/lexer_input.hpp"
#include "hotspots_lumora/languages/lexing/wide_letters.hpp"

namespace hotspots_lumora::languages::raw_strings {

// A character a delimiter may hold: printable ASCII but a blank, a quote, a parenthesis or a
// backslash.
constexpr bool delimiter_char(char32_t c) {
  return c > U' ' && c < 0x7F && c != U'"' && c != U'(' && c != U')' && c != U'\\';
}

// The length of a raw string's opener at `p` (an encoding prefix or none, R, a quote, the
// delimiter and '('), or 0; `at(i)` is the character at i of a text of `size` characters.
template <class At>
__attribute__((always_inline)) inline std::size_t opener_length(const At& at, std::size_t size, std::size_t p) {
  std::size_t i = p;
  if (i < size && at(i) == U'u') {
    i += i + 1 < size && at(i + 1) == U'8' ? 2 : 1;
  } else if (i < size && (at(i) == U'U' || at(i) == U'L')) {
    ++i;
  }
  if (i + 1 >= size || at(i) != U'R' || at(i + 1) != U'"') return 0;
  i += 2;
  while (i < size && delimiter_char(at(i))) ++i;
  return i < size && at(i) == U'(' ? i + 1 - p : 0;
}

// The length of the encoding prefix and R of an opener at `p`.
template <class At>
std::size_t prefix_through_r(const At& at, std::size_t p) {
  std::size_t i = p;
  while (at(i) != U'R') ++i;
  return i + 1 - p;
}

// The end of the raw string whose opener spans [p, open_end): after the ')', delimiter and
// quote that close it, or `size` where nothing does.
template <class At>
std::size_t end_of(const At& at, std::size_t size, std::size_t p, std::size_t open_end) {
  const std::size_t delimiter = p + prefix_through_r(at, p) + 1;
  const std::size_t n = open_end - 1 - delimiter;
  for (std::size_t i = open_end; i + n + 2 <= size; ++i) {
    if (at(i) != U')' || at(i + n + 1) != U'"') continue;
    std::size_t k = 0;
    while (k < n && at(i + 1 + k) == at(delimiter + k)) ++k;
    if (k == n) return i + n + 2;
  }
  return size;
}

// Whether an opener at `p` begins a raw string: no name character stands before it.
template <class At>
bool begins_here(const At& at, std::size_t p) {
  return p == 0 || !is_wide_name_part(at(p - 1));
}

// For a generated lexer whose rule has just matched an opener: takes in the rest of the raw
// string as a token of type `literal`, or, where a name character stands before the opener,
// gives back all but what the lexer read there before it had the rule: with `names` the
// prefix and R as a name of type `fallback`, else the first character alone as `fallback`.
template <class Lexer>
void read_rest(Lexer& lexer, std::size_t literal, std::size_t fallback, bool names) {
  antlr4::CharStream* in = lexer.getInputStream();
  const std::size_t here = in->index();
  const auto at = [in, here](std::size_t i) -> char32_t {
    const std::size_t c = i >= here ? in->LA(static_cast<ssize_t>(i - here + 1))
                                    : in->LA(-static_cast<ssize_t>(here - i));
    return c == antlr4::Token::EOF ? 0 : static_cast<char32_t>(c);
  };
  const std::size_t p = lexer.tokenStartCharIndex;
  if (!begins_here(at, p)) {
    const std::size_t length = names ? prefix_through_r(at, p) : 1;
    in->seek(p + length);
    lexer.setCharPositionInLine(lexer.tokenStartCharPositionInLine + length);
    lexer.setType(fallback);
    return;
  }
  const std::size_t end = end_of(at, in->size(), p, here);
  consume_to(lexer, end);
  lexer.setType(literal);
}

}  // namespace hotspots_lumora::languages::raw_strings
