#pragma once

// File-level interpretations beside the finding descriptions: complex or deeply nested code
// outside functions, excess data declarations, long functions in general, the month's
// complexity trend, and the social signals (former contributors, knowledge islands,
// developer congestion). Each report yields one interpretation when its condition holds.

#include <optional>

#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/shared_vocabulary.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"

namespace hotspots_lumora::recommendations::brivance::described_interpretations {

using descriptions::FindingDescription;

// The change of a file over the past month, as far as the trends read it.
struct ComplexityDelta {
  std::optional<Number> cc_total_delta;  // positive when the total complexity grew
};

std::optional<FindingDescription> report_global_complexity(const Thresholds& ths, const Segment& segment);
std::optional<FindingDescription> report_global_nested_complexity(const Thresholds& ths, const Segment& segment);
std::optional<FindingDescription> report_excess_data_declarations(const Thresholds& ths, const Segment& segment);
std::optional<FindingDescription> report_large_functions(const Thresholds& ths, const Segment& segment);

// The segment's mean complexity is above `cc-mean` (strictly).
bool complex_code_in_current_snapshot(const Thresholds& ths, const Segment& segment);
// Complex now and the total rose by at least the trend threshold.
bool grows_in_complexity(const Thresholds& ths, const std::optional<ComplexityDelta>& delta, const Segment& segment);
// Fell by at least the trend threshold, whatever the complexity now.
bool decreases_in_complexity(const Thresholds& ths, const std::optional<ComplexityDelta>& delta);

// `delta` is the scored file's monthly change (none in a single review).
std::optional<FindingDescription> report_increasing_complexity_trend(const std::optional<ComplexityDelta>& delta,
                                                                     const Thresholds& ths, const Segment& segment);
std::optional<FindingDescription> report_decreasing_complexity_trend(const std::optional<ComplexityDelta>& delta,
                                                                     const Thresholds& ths, const Segment& segment);

// `score` is the file's Brivance score (0 for a file without one).
std::optional<FindingDescription> report_complex_code_by_former_contributors(const Number& score,
                                                                            const Thresholds& ths,
                                                                            const Segment& segment);
std::optional<FindingDescription> report_complex_code_by_one_developer(const Number& score, const Thresholds& ths,
                                                                      const Segment& segment);
bool developer_congestion(const Thresholds& ths, const std::optional<Congestion>& congestion);
std::optional<FindingDescription> report_developer_congestion(const Thresholds& ths, const Segment& segment);

// A share from 0 to 1 as a whole percentage, halves rounded up: 0.805 gives 81.
std::int64_t share_to_percentage(const Number& share);

}  // namespace hotspots_lumora::recommendations::brivance::described_interpretations
