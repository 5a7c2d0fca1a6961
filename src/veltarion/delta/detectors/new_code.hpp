#pragma once

// New files of a delta that start below the new-code threshold: one warning detail per such
// file, and the new-files information of the result (a summary of the counts and review
// comments for each file below the threshold).

#include <optional>

#include "veltarion/delta/detectors/context.hpp"
#include "veltarion/util/value.hpp"

namespace veltarion::delta::detectors::new_code {

using util::Value;

inline constexpr double kDefaultLowBrivanceThreshold = 8.1;

// The level when present, else 8.1.
Value configured_or_default_threshold(const Value& alert_level);
// A numeric score strictly below the threshold. A nil threshold is never passed; a threshold
// that is no number throws std::invalid_argument (for a numeric score).
bool lower_brivance_than(const Value& threshold, const Value& file_result);
// {presentation-text, file-name} per new file (a name, no old name) below the threshold of
// the project's `brivance-alert-level`, in order.
Value warnings(const Value& project, const Value& file_results);
// {summary, warnings}, or nothing when the delta has no new file. The warnings hold each
// low file's review comments (interpretations without category, impact and function groups).
std::optional<Value> new_files_info(const Value& project, const DetectorContext& context, const Value& file_results);

}  // namespace veltarion::delta::detectors::new_code
