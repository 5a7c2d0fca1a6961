#pragma once

// The bracket nesting check's count as a value, for a lexing made again from an earlier one:
// kept beside the earlier tokens, the count before any of them lets a relexing feed only the
// tokens it made again, and tells where the count it reaches meets the earlier one's, after
// which the rest counts as it did.

#include <cstddef>
#include <string_view>

#include "hotspots_lumora/languages/front_end/antlr.hpp"

namespace hotspots_lumora::languages {

struct NestingCount {
  std::size_t depth = 0;
  std::size_t angles = 0;
  bool operator==(const NestingCount&) const = default;
};

// Feeds one token [start, stop] of the decoded `chars` to `count` as BracketNestingCheck::token
// does: throws NestingTooDeep once the nesting passes kMaxBracketNesting.
void count_bracket_nesting(std::u32string_view chars, std::size_t start, std::size_t stop, NestingCount& count);

}  // namespace hotspots_lumora::languages
