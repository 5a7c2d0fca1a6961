#pragma once

// Files with goal notes that a change made worse below the project's alert level, and the
// files noted with a goal category. The notes are read afresh from the analysis's
// "risks-for-notes.json" on every call.

#include <set>
#include <string>
#include <string_view>

#include "veltarion/delta/detectors/context.hpp"
#include "veltarion/util/value.hpp"

namespace veltarion::delta::detectors::goals {

using util::Value;

// {presentation-text, file-name} per noted file whose score fell to below the alert level
// (the project's `brivance-alert-level`, 10 without one), in the order of the file results.
// A notes file that is no valid JSON throws.
Value warnings(const Value& project, const DetectorContext& context, const Value& file_results);
// The paths whose note has exactly this category.
std::set<std::string> noted_files(const DetectorContext& context, std::string_view goal_category);

}  // namespace veltarion::delta::detectors::goals
