#pragma once

// Whether the '/' that starts the token at `start` may open a slashy string ('/[^}]*/'):
// where an operand is expected, after an operator, an opening bracket, ',', ':' or ';' or at
// the start of a line. After a name, a number or a closing bracket it divides ('a / b / c').

#include <cstddef>

#include "antlr4-runtime.h"

namespace hotspots_lumora::languages {

inline bool groovy_slashy_may_start(antlr4::CharStream* input, std::size_t start) {
  const auto here = static_cast<ssize_t>(input->index());
  for (auto at = static_cast<ssize_t>(start) - 1;; --at) {
    if (at < 0) return true;
    const std::size_t c = input->LA(at - here);
    switch (c) {
      case ' ':
      case '\t':
        continue;
      case '\n':
      case '\r':
      case '=':
      case '(':
      case ',':
      case '~':
      case '[':
      case ':':
      case ';':
      case '!':
      case '&':
      case '|':
      case '?':
      case '{':
      case '+':
      case '-':
      case '*':
      case '%':
      case '<':
      case '>':
      case '^':
        return true;
      default:
        return false;
    }
  }
}

}  // namespace hotspots_lumora::languages
