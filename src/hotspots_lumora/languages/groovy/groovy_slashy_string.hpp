#pragma once

// Where a '/' opens a slashy string ('/[^}]*/'): where an operand is expected, after an
// operator, an opening bracket, ',', ':' or ';' or at the start of a line. After a name, a number
// or a closing bracket it divides ('a / b / c'). The grammars' predicate and the hand-written
// lexers read it here.

#include <cstddef>
#include <string_view>

#include "antlr4-runtime.h"

namespace hotspots_lumora::languages {

// The characters after which (blanks between) a '/' may open a slashy string.
inline constexpr std::u32string_view kSlashyAfter = U"\n\r=(,~[:;!&|?{+-*%<>^";

// Whether a '/' may open one, the text before it read backwards by `before(k)`, the k-th
// character before the '/' (k = 1, 2, ...), or kPastTheStart.
inline constexpr char32_t kPastTheStart = static_cast<char32_t>(-1);
template <class Before>
bool slashy_may_open(Before&& before) {
  for (std::size_t k = 1;; ++k) {
    const char32_t c = before(k);
    if (c == kPastTheStart) return true;
    if (c != U' ' && c != U'\t') return kSlashyAfter.find(c) != std::u32string_view::npos;
  }
}

// The same for a generated lexer's predicate: the token starts at `start` of `input`.
inline bool groovy_slashy_may_start(antlr4::CharStream* input, std::size_t start) {
  const auto here = static_cast<ssize_t>(input->index());
  return slashy_may_open([&](std::size_t k) {
    const auto at = static_cast<ssize_t>(start) - static_cast<ssize_t>(k);
    return at < 0 ? kPastTheStart : static_cast<char32_t>(input->LA(at - here));
  });
}

}  // namespace hotspots_lumora::languages
