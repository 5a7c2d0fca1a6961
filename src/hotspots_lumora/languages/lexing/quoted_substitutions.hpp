#pragma once

// The pieces that the readers of strings with substitutions (`${ ... }` holding code, strings
// of its own among it) share: the budget their reads of one text spend, and the extent of a
// character literal inside a substitution, read as code for its extent only.

#include <cstddef>
#include <string_view>

namespace hotspots_lumora::languages::substitutions {

// What the reads of one text may still spend: characters passed over, and how deep the
// substitutions inside substitutions go.
struct Reading {
  std::size_t budget;
  int depth = 0;
  // Charges the reading's step from `from` to `to`; false once the budget is spent.
  bool charge(std::size_t from, std::size_t to) {
    const std::size_t cost = to > from ? to - from : 1;
    budget = cost >= budget ? 0 : budget - cost;
    return budget > 0;
  }
};

// Substitutions inside substitutions deeper than this are read as plain strings.
inline constexpr int kMaxDepth = 32;

// The end of a character literal at `p` as a substitution's code is read ('x', or a backslash
// and up to the next quote on the line), or 0.
inline std::size_t char_literal_end(std::u32string_view s, std::size_t p) {
  if (p + 2 < s.size() && s[p + 2] == U'\'' && s[p + 1] != U'\\') return p + 3;
  if (p + 2 < s.size() && s[p + 1] == U'\\' && s[p + 2] != U'\r' && s[p + 2] != U'\n') {
    for (std::size_t i = p + 3; i < s.size() && s[i] != U'\r' && s[i] != U'\n'; ++i)
      if (s[i] == U'\'') return i + 1;
  }
  if (p + 2 < s.size() && s[p + 2] == U'\'') return p + 3;  // '\' is a quote, a backslash and a quote
  return 0;
}

}  // namespace hotspots_lumora::languages::substitutions
