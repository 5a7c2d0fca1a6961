#pragma once

// Size guards: segments too small for some file-level rules.

#include <cstdint>
#include <optional>

#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"

namespace hotspots_lumora::recommendations::brivance {

// Used when the thresholds lack `minimum-fn-args-for-ratio-checks`.
inline constexpr std::int64_t kDefaultMinimumFnArgsForRatioChecks = 12;

bool few_functions(const Thresholds& ths, const Segment& segment);
bool few_arguments(const Thresholds& ths, std::optional<std::int64_t> n_args);

}  // namespace hotspots_lumora::recommendations::brivance
