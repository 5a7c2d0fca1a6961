#pragma once

// Whether a keyword directly followed by ":" is a label: a hash key, a keyword argument or a
// keyword parameter (`if: 1`, `{ end: x }`, `call(while: 1)`, `def m(case:, when: 2)`), so a
// name rather than the keyword it spells; read as the keyword, it counted as a branch and its
// `begin:`, `end:` or `do:` opened or closed blocks that are not there. It is no label after a
// "?" (the ternary `x ?if:y`), after a ":" (the symbol `:if` followed by a ":") or before a
// second ":" (`end::X`), where the keyword keeps its old reading.

#include <cstddef>

#include "antlr4-runtime.h"

namespace hotspots_lumora::languages {

// `before` the character in front of the keyword (0 at the start of the text), `next` the one
// after its ":" (0 at the end).
constexpr bool ruby_label_between(char32_t before, char32_t next) {
  return before != U'?' && before != U':' && next != U':';
}

// The generated lexers' test, at the end of `keyword:` whose token starts at `start`.
inline bool ruby_label_may_end(antlr4::CharStream* input, std::size_t start) {
  const auto here = static_cast<ssize_t>(input->index());
  const auto at = static_cast<ssize_t>(start) - 1;
  const std::size_t before = at < 0 ? 0 : input->LA(at - here);
  const std::size_t next = input->LA(1);
  return ruby_label_between(static_cast<char32_t>(before), next == antlr4::Token::EOF ? 0 : static_cast<char32_t>(next));
}

}  // namespace hotspots_lumora::languages
