#pragma once

// Whether a keyword directly followed by ":" is a label: a hash key, a keyword argument or a
// keyword parameter (`if: 1`, `{ end: x }`, `call(while: 1)`, `def m(case:, when: 2)`), so a
// name rather than the keyword it spells; read as the keyword, it counted as a branch and its
// `begin:`, `end:` or `do:` opened or closed blocks that are not there. It is no label after a
// "?" (the ternary `x ?if:y`), after a ":" (the symbol `:if` followed by a ":") or before a
// second ":" (`end::X`), where the keyword keeps its old reading.
//
// Nor is it one where a spaced ternary's "?" is still open before it, at its bracket depth on
// its line (`c ? self: x`, `c ? begin 1 end: 2`): there the ":" is the ternary's, and read as
// a label it took the keyword with it, so that the `end` closing the ternary's block was lost.

#include <cstddef>

#include "antlr4-runtime.h"
#include "hotspots_lumora/languages/ruby/ruby_names.hpp"
#include "hotspots_lumora/languages/ruby/ruby_words.hpp"

namespace hotspots_lumora::languages {

// `before` the character in front of the keyword (0 at the start of the text), `next` the one
// after its ":" (0 at the end).
constexpr bool ruby_label_between(char32_t before, char32_t next) {
  return before != U'?' && before != U':' && next != U':';
}

// How far back along its line a keyword label looks for a ternary's "?": a line longer than
// that before the keyword keeps the label, so that lexing stays linear however long a line is.
inline constexpr std::size_t kRubyTernaryLookBack = 400;

// Whether a ternary's "?" is open where the keyword starting at `start` stands: read from the
// start of its line, a "?" with no name glued before it and a blank after it opens one, a ":"
// with a blank after it closes the last one opened at its bracket depth, and a ";" or a
// closing bracket closes those opened at its depth. Strings on the line are passed over, a
// character written with "?" (`?(`, `?"`) too; where a string or a comment runs on to the
// keyword the answer is no. `at(i)` is the text's character at `i`, for every `i <= start`.
template <class At>
constexpr bool ruby_ternary_open(At at, std::size_t start) {
  const auto blank = [](char32_t c) { return c == U' ' || c == U'\t'; };
  std::size_t line = start;
  while (line > 0 && at(line - 1) != U'\n' && at(line - 1) != U'\r') {
    if (start - line >= kRubyTernaryLookBack) return false;
    --line;
  }
  constexpr int kDepths = 16;  // deeper brackets share the last count
  int open[kDepths] = {};
  int depth = 0;
  const auto here = [&] { return depth < kDepths ? depth : kDepths - 1; };
  for (std::size_t i = line; i < start; ++i) {
    const char32_t c = at(i);
    const char32_t next = at(i + 1);
    switch (c) {
      case U'"':
      case U'\'':
      case U'`': {
        std::size_t j = i + 1;
        while (j < start && at(j) != c) j += at(j) == U'\\' ? 2 : 1;
        if (j >= start) return false;
        i = j;
        break;
      }
      case U'#':
        return false;
      case U'(':
      case U'[':
      case U'{':
        ++depth;
        open[here()] = 0;
        break;
      case U')':
      case U']':
      case U'}':
        open[here()] = 0;
        if (depth > 0) --depth;
        break;
      case U';':
        open[here()] = 0;
        break;
      case U'?':
        // a name's (`empty?`, `größe?`, `∂?`), `$?`
        if (i > line && (is_ruby_name_char_at(at(i - 1), i - 1) || at(i - 1) == U'$')) break;
        if (blank(next)) {
          ++open[here()];
        } else {
          i += next == U'\\' ? 2 : 1;  // a character
        }
        break;
      case U':':
        if (next == U':') {
          ++i;
        } else if (blank(next) && open[here()] > 0 && !(i > line && at(i - 1) == U'$')) {
          --open[here()];
        }
        break;
      default:
        break;
    }
  }
  return open[here()] > 0;
}

// The generated lexers' test, at the end of `keyword:` whose token starts at `start`.
inline bool ruby_label_may_end(antlr4::CharStream* input, std::size_t start) {
  const auto here = static_cast<ssize_t>(input->index());
  const auto at = static_cast<ssize_t>(start) - 1;
  const std::size_t before = at < 0 ? 0 : input->LA(at - here);
  const std::size_t next = input->LA(1);
  if (!ruby_label_between(static_cast<char32_t>(before), next == antlr4::Token::EOF ? 0 : static_cast<char32_t>(next))) {
    return false;
  }
  // Every index read lies before `here`, where LA counts back from -1.
  return !ruby_ternary_open(
      [&](std::size_t i) { return static_cast<char32_t>(input->LA(static_cast<ssize_t>(i) - here)); }, start);
}

// Whether a block keyword whose value is taken follows the ":" or ">" just before `from`:
// blanks and continued line breaks (`\` at a line's end) between, then one of
// ruby::kValueBlockWords as a whole keyword, no label (`if:`) nor a name (`if?`, `ifx`).
// `at(i)` is the text's character at `i`, 0 past its end.
template <class At>
constexpr bool ruby_value_block_at(At at, std::size_t from) {
  std::size_t i = from;
  for (;;) {
    const char32_t c = at(i);
    if (c == U' ' || c == U'\t') {
      ++i;
    } else if (c == U'\\' && at(i + 1) == U'\n') {
      i += 2;
    } else if (c == U'\\' && at(i + 1) == U'\r') {
      i += at(i + 2) == U'\n' ? 3 : 2;
    } else {
      break;
    }
  }
  for (const std::u32string_view word : ruby::kValueBlockWords) {
    std::size_t k = 0;
    while (k < word.size() && at(i + k) == word[k]) ++k;
    if (k < word.size()) continue;
    const char32_t after = at(i + k);
    return after != U':' && after != U'?' && after != U'!' && !is_ruby_name_char(after);
  }
  return false;
}

// The generated lexers' test, just past the mark.
inline bool ruby_value_block_follows(antlr4::CharStream* input) {
  return ruby_value_block_at(
      [&](std::size_t i) {
        const std::size_t c = input->LA(static_cast<ssize_t>(i) + 1);
        return c == antlr4::Token::EOF ? char32_t{0} : static_cast<char32_t>(c);
      },
      0);
}

}  // namespace hotspots_lumora::languages
