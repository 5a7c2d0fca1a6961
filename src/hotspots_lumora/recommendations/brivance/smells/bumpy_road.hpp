#pragma once

// Bumpy Road Ahead: functions whose nested logic comes in several separate chunks (bumps).
// A bump is a run of at least two blocks that nest one into the next; the functions with at
// least two bumps of interest are listed, most bumps first, and their number per severity
// class gives the rule's penalty points. Pure functions over records.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "veltarion/util/rational.hpp"

namespace hotspots_lumora::recommendations::brivance::smells {

// One bump: the deepest block and the largest block of a run of nested blocks.
struct Bump {
  int depth = 0;
  int loc = 0;
  bool operator==(const Bump&) const = default;
};

// The bumps of one nesting shape, in the order of their runs.
std::vector<Bump> complexity_bumps_in(const std::vector<complexity::ShapeEntry>& shape);

// The function's bump count and lines, counting the bumps at `min_level` or deeper.
BumpEntry detect_bumps(const std::vector<complexity::ShapeEntry>& shape, const veltarion::util::Number& min_level);

// The bumps record of one segment. Thresholds missing from `ths` fall back to 2 bumps at
// least, classes from 5 and 10 bumps, and bumps of interest from depth 2.
Bumps detect_bumpy_roads_in(const Thresholds& ths, const std::vector<complexity::FunctionNesting>& functions);

// Whether the finding applies: a listed function, or in an older record a worst bump.
bool has_bumps(const std::optional<Bumps>& bumps);

struct BumpStatistics {
  std::int64_t fns_with_small_bumps = 0;
  std::int64_t fns_with_large_bumps = 0;
  std::int64_t fns_with_severe_bumps = 0;
  std::optional<BumpEntry> worst_bump;
};

// Class counts of the sorted list with the count thresholds of `ths` (no fallback: the
// file thresholds always carry them; a missing one leaves its bound open).
BumpStatistics summarized_bump_statistics(const Thresholds& ths, const std::optional<std::vector<BumpEntry>>& list);

// The segment's Bumpy Road penalty points: min(4, 0.5 small) + min(9, 2.0 large) +
// min(15, 3.5 severe).
veltarion::util::Number penalties_for(const Thresholds& ths, const Segment& segment);

}  // namespace hotspots_lumora::recommendations::brivance::smells
