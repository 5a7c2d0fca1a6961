/*
 * Turns the nesting shape of each function into bumps, lists the functions with enough of them,
 * and converts such a list into penalty points. complexity_bumps_in splits a shape into runs,
 * detect_bumps counts the runs that go deep enough, and detect_bumpy_roads_in filters and sorts
 * the results. penalties_for works from the stored record instead of the shapes: it counts the
 * listed functions per severity class and adds up three capped amounts.
 */
#include "hotspots_lumora/recommendations/brivance/smells/bumpy_road.hpp"

#include <algorithm>

namespace hotspots_lumora::recommendations::brivance::smells {

namespace {

using veltarion::util::Number;

constexpr std::int64_t kDefaultMinThreshold = 2;
constexpr std::int64_t kDefaultMinBumpNestingLevel = 2;
// A bumpy road needs two bumps, whatever the configured minimum says.
constexpr std::int64_t kFewestBumpsOfARoad = 2;

struct PenaltyTable {
  Number penalty;
  Number max_penalty;
};
const PenaltyTable kPenaltyForSmallBumps{Number(0.5), Number(4)};
const PenaltyTable kPenaltyForLargeBumps{Number(2.0), Number(9)};
const PenaltyTable kPenaltyForSevereBumps{Number(3.5), Number(15)};

Number threshold_or(const Thresholds& ths, Th key, std::int64_t fallback) {
  return ths.number(key).value_or(Number(fallback));
}

// Half-open range: with bounds 2 and 5, a function with 2 bumps is inside and one with 5 is not. A
// missing lower bound matches nothing, a missing upper bound leaves the range open, and a missing
// bump count is taken as 0.
bool bump_within(const BumpEntry& e, const std::optional<Number>& lower, const std::optional<Number>& upper) {
  if (!lower) return false;
  const Number bumps(e.bumps.value_or(0));
  return *lower <= bumps && (!upper || bumps < *upper);
}

// Points grow with the number of functions up to the cap: 3 functions with small bumps give 1.5,
// while 10 would give 5 and are held at 4.
Number penalize(std::int64_t n_fns, const PenaltyTable& table) {
  return veltarion::util::min_of(table.max_penalty, Number(n_fns) * table.penalty);
}

}  // namespace

std::vector<Bump> complexity_bumps_in(const std::vector<complexity::ShapeEntry>& shape) {
  std::vector<Bump> bumps;
  std::size_t i = 0;
  // Depths 1, 2, 3, 1, 2 split into 1-2-3 and 1-2, giving bumps of depth 3 and 2. After a block of
  // depth 0 the next block joins the run whatever its depth.
  while (i < shape.size()) {
    // A logical block: a block and the run of blocks each one deeper than the one before.
    std::size_t j = i + 1;
    while (j < shape.size() && (shape[j - 1].depth == 0 || shape[j].depth == shape[j - 1].depth + 1)) ++j;
    if (j - i >= 2) {
      Bump b{shape[i].depth, shape[i].loc};
      for (std::size_t k = i; k < j; ++k) {
        b.depth = std::max(b.depth, shape[k].depth);
        b.loc = std::max(b.loc, shape[k].loc);
      }
      bumps.push_back(b);
    }
    // j is at least i + 1, so each pass moves forward and no block belongs to two runs.
    i = j;
  }
  return bumps;
}

BumpEntry detect_bumps(const std::vector<complexity::ShapeEntry>& shape, const Number& min_level) {
  BumpEntry e;
  std::int64_t n = 0;
  std::int64_t locs = 0;
  for (const auto& b : complexity_bumps_in(shape)) {
    if (Number(b.depth) < min_level) continue;
    ++n;
    locs += b.loc;
  }
  e.bumps = n;
  e.bump_locs = locs;
  return e;
}

Bumps detect_bumpy_roads_in(const Thresholds& ths, const std::vector<complexity::FunctionNesting>& functions) {
  const auto min_threshold = threshold_or(ths, Th::n_bumps_min_thresholds, kDefaultMinThreshold);
  const auto min_level = threshold_or(ths, Th::min_bump_nesting_level_of_interest, kDefaultMinBumpNestingLevel);
  std::vector<BumpEntry> listed;
  for (const auto& f : functions) {
    if (!f.nesting_shape) continue;
    BumpEntry e = detect_bumps(*f.nesting_shape, min_level);
    if (*e.bumps < kFewestBumpsOfARoad || Number(*e.bumps) < min_threshold) continue;
    e.name = f.function.name;
    e.start_line = f.function.start_line;
    e.end_line = f.function.end_line;
    listed.push_back(std::move(e));
  }
  // Stable, so functions with equal counts keep their input order. summarized_bump_statistics
  // depends on this sorting when it takes the front entry as the worst bump.
  std::stable_sort(listed.begin(), listed.end(),
                   [](const BumpEntry& a, const BumpEntry& b) { return *a.bumps > *b.bumps; });
  Bumps out;
  out.bumps_by_severity = std::move(listed);
  return out;
}

bool has_bumps(const std::optional<Bumps>& bumps) {
  if (!bumps) return false;
  // A present list decides alone, even when it is empty; worst_bump counts only for a record
  // without a list.
  if (bumps->bumps_by_severity) return !bumps->bumps_by_severity->empty();
  return bumps->worst_bump.has_value();
}

BumpStatistics summarized_bump_statistics(const Thresholds& ths, const std::optional<std::vector<BumpEntry>>& list) {
  BumpStatistics stats;
  if (!list) return stats;
  const auto small = ths.number(Th::n_bumps_min_thresholds);
  const auto large = ths.number(Th::n_bumps_large_threshold);
  const auto severe = ths.number(Th::n_bumps_severe_threshold);
  for (const auto& e : *list) {
    if (bump_within(e, small, large)) ++stats.fns_with_small_bumps;
    if (bump_within(e, large, severe)) ++stats.fns_with_large_bumps;
    if (bump_within(e, severe, std::nullopt)) ++stats.fns_with_severe_bumps;
  }
  if (!list->empty()) stats.worst_bump = list->front();
  return stats;
}

Number penalties_for(const Thresholds& ths, const Segment& segment) {
  // This guard also makes the dereference of segment.bumps below valid.
  if (!has_bumps(segment.bumps)) return Number(0);
  const auto stats = summarized_bump_statistics(ths, segment.bumps->bumps_by_severity);
  return Number(0) + penalize(stats.fns_with_small_bumps, kPenaltyForSmallBumps) +
         penalize(stats.fns_with_large_bumps, kPenaltyForLargeBumps) +
         penalize(stats.fns_with_severe_bumps, kPenaltyForSevereBumps);
}

}  // namespace hotspots_lumora::recommendations::brivance::smells
