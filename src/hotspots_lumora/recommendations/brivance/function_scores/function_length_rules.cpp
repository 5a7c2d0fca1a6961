/*
 * Measures function length and turns it into points. Two measures run side by side: total lines
 * decide which functions enter the excess list, while each record stores its lines without
 * embedded code, which long_functions_in tests again. Both kinds of points go through
 * penalties_for_length, which scales by an alert level, sums and clamps.
 */
#include "hotspots_lumora/recommendations/brivance/function_scores/function_length_rules.hpp"

#include <algorithm>

#include "hotspots_lumora/recommendations/brivance/function_scores/penalty_ranges.hpp"

namespace hotspots_lumora::recommendations::brivance::function_scores {

using veltarion::util::max_of;
using veltarion::util::min_of;

std::int64_t embedded_loc_for(const std::vector<LineRange>& embedded_code) {
  std::int64_t lines = 0;
  // Both ends count: a block from 10 to 14 has 5 lines.
  for (const auto& block : embedded_code) lines += block.end_line - block.start_line + 1;
  return lines;
}

bool has_embedded_code(const std::vector<LineRange>& embedded_code) { return !embedded_code.empty(); }

std::int64_t fn_loc_for(std::int64_t lines, const std::vector<LineRange>& embedded_code) {
  return std::max<std::int64_t>(1, lines - embedded_loc_for(embedded_code));
}

LongFunctionSummary parsed_to_long_functions(const Thresholds& ths,
                                             const std::vector<ParsedFunctionLength>& functions) {
  LongFunctionSummary summary;
  if (functions.empty()) return summary;
  std::vector<const ParsedFunctionLength*> sorted;
  sorted.reserve(functions.size());
  for (const auto& f : functions) sorted.push_back(&f);
  // Stable, so equally long functions stay in input order and the first of them supplies the
  // longest name.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto* a, const auto* b) { return a->lines > b->lines; });
  summary.longest_fn_loc = sorted.front()->lines;
  summary.longest_fn_loc_name = sorted.front()->name;
  const auto god_loc = ths.number(Th::god_function_loc);
  if (!god_loc) return summary;
  for (const auto* f : sorted) {
    if (Number(f->lines) < *god_loc) break;  // sorted: no later function is long either
    // The entry test used total lines, but the record keeps the reduced length. At a limit of 70,
    // a function of 100 lines with 40 embedded is listed here with loc 60; long_functions_in then
    // leaves it out, while the embedded-code rules still see it.
    summary.excess_long_functions.push_back(
        LongFunction{f->name, fn_loc_for(f->lines, f->embedded_code), f->start_line, f->end_line, f->embedded_code});
  }
  return summary;
}

std::vector<LongFunction> long_functions_in(const Thresholds& ths, const std::vector<LongFunction>& excess) {
  std::vector<LongFunction> long_ones;
  const auto god_loc = ths.number(Th::god_function_loc);
  if (!god_loc) return long_ones;
  for (const auto& f : excess)
    if (Number(f.loc) >= *god_loc) long_ones.push_back(f);
  return long_ones;
}

std::optional<bool> god_function_loc_exists(const Thresholds& ths, const Segment& s) {
  const auto god_loc = ths.number(Th::god_function_loc);
  if (!s.longest_fn_loc || !god_loc) return std::nullopt;
  return Number(*s.longest_fn_loc) > *god_loc;
}

std::optional<Number> penalty_for(const Number& alert_level_threshold, const Number& length) {
  if (alert_level_threshold.is_zero()) return std::nullopt;
  return length / alert_level_threshold * Number(kHighLocPenalty);
}

// Shares are added before clamping, so the limits apply to the group: at alert level 50, lengths
// 100 and 25 give 18 + 4.5 = 22.5, which is then clamped. An empty list sums to 0 and is still
// raised to a positive minimum.
std::optional<Number> penalties_for_length(const PenaltyRange& range, const std::vector<Number>& lengths) {
  Number sum = 0;
  for (const auto& length : lengths) {
    const auto share = penalty_for(range.alert_level_threshold, length);
    if (!share) return std::nullopt;
    sum = sum + *share;
  }
  return min_of(range.max_penalty, max_of(range.min_penalty, sum));
}

std::optional<Number> penalties_for_long_functions(const Thresholds& ths, const std::vector<LongFunction>& records) {
  const auto alert = ths.number(Th::dear_god_function_loc);
  if (!alert) return std::nullopt;
  std::vector<Number> lengths;
  lengths.reserve(records.size());
  for (const auto& r : records) lengths.emplace_back(r.loc);
  return penalties_for_length({kMinPenaltyForLongAndComplexFunctions, kMaxLocPenalty, *alert}, lengths);
}

bool large_emdedded_block(const Thresholds& ths, const Segment& s) {
  const auto warning = ths.number(Th::large_emdedded_code_block_warning_loc);
  if (!warning) return false;
  // Takes one function's embedded blocks together, not its largest single block; reaching the
  // limit is enough.
  return std::any_of(s.excess_long_functions.begin(), s.excess_long_functions.end(), [&](const LongFunction& f) {
    return Number(embedded_loc_for(f.embedded_code)) >= *warning;
  });
}

// Every excess function adds its share, those without embedded code adding 0; the warning limit is
// not tested here.
std::optional<Number> penalties_for_embedded_blocks(const Thresholds& ths, const Segment& s) {
  const auto alert = ths.number(Th::large_emdedded_code_block_alert_loc);
  if (!alert) return std::nullopt;
  std::vector<Number> lengths;
  lengths.reserve(s.excess_long_functions.size());
  for (const auto& f : s.excess_long_functions) lengths.emplace_back(embedded_loc_for(f.embedded_code));
  return penalties_for_length({kMinPenaltyForEmbeddedCodeBlock, kMaxPenaltyForEmbeddedCodeBlock, *alert}, lengths);
}

}  // namespace hotspots_lumora::recommendations::brivance::function_scores
