#pragma once

// Data schemas of the records of a Brivance review (their JSON form): findings per
// rule with change details and locations, penalty points and the delta-review context.

#include <string_view>

#include "veltarion/schemas/facility.hpp"

namespace hotspots_lumora::recommendations::brivance {

inline constexpr std::string_view kReviewSpecNs = "hotspots-lumora.recommendations.brivance.specs";

void register_review_specs(veltarion::schemas::Registry& registry);

}  // namespace hotspots_lumora::recommendations::brivance
