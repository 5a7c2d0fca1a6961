#pragma once

// The delta of one rule of one segment: its change type from the penalty points of both
// revisions, the change details its describer gives and the threshold it judges by.

#include <optional>
#include <string_view>

#include "hotspots_lumora/recommendations/brivance/brivance_review.hpp"

namespace hotspots_lumora::recommendations::brivance {

// Nothing only for a context with neither revision's points, which no review produces.
// A describer's failure reaches the caller.
std::optional<DeltaFinding> review_delta(const DeltaContext& context, std::string_view rule);

}  // namespace hotspots_lumora::recommendations::brivance
