#pragma once

// What a prediction passing over groups (predicting_parser.hpp) would meet if it read on to
// the end of the text, tabled for every token in one pass from the end: for a decision whose
// one reading can only end at a token that may never come, so that the engine would read
// every token to the end of the text before that reading dies.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"

namespace hotspots_lumora::languages {

// The token a prediction passing over the `anywhere` groups of `groups` reads after token `i`:
// a passed opener's closer, or the next token.
inline std::size_t next_passing_over(const PassableGroups& groups, std::size_t i) {
  return groups.anywhere[i] != 0 ? groups.anywhere[i] : i + 1;
}

// For every token of a filled stream of `n` tokens (end of input last), over the tokens that
// a prediction passing over the `anywhere` groups of `groups` reads from it to the end: the
// lowest running sum of `weight(i)` (the token's own weight the first), and whether
// `meets(i)` holds at one of them.
template <class Weight, class Meets>
void sums_to_the_end(const PassableGroups& groups, std::size_t n, Weight weight, Meets meets,
                     std::vector<long>& lowest, std::vector<bool>& met) {
  lowest.assign(n, 0);
  met.assign(n, false);
  for (std::size_t i = n; i-- > 0;) {
    const std::size_t next = next_passing_over(groups, i);
    const bool last = next >= n;
    lowest[i] = weight(i) + (last ? 0 : std::min(0L, lowest[next]));
    met[i] = meets(i) || (!last && met[next]);
  }
}

}  // namespace hotspots_lumora::languages
