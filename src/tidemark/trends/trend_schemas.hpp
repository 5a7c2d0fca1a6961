#pragma once

// The data schemas of complexity-trend data: thresholds, hotspot trend files, warning
// classifications, the time threshold, churn columns and per-author statistics, registered
// as "tidemark.trends.specs/<name>".

#include <string_view>

#include "veltarion/schemas/facility.hpp"

namespace tidemark::trends::specs {

inline constexpr std::string_view kSpecNs = "tidemark.trends.specs";
// Four digits, "-", two digits, "-", two digits (digits only, not checked as a calendar date).
inline constexpr std::string_view kYearMonthDateRegex = R"(\d{4}-\d{2}-\d{2})";

void register_specs(veltarion::schemas::Registry& registry);

}  // namespace tidemark::trends::specs
