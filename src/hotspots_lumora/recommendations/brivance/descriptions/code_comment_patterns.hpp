#pragma once

// Findings for the comment patterns a project configures: one per pattern that matched.

#include <optional>
#include <vector>

#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/shared_vocabulary.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

// Nothing (not an empty list) when no pattern matched or none is configured.
std::optional<std::vector<FindingDescription>> report_code_comment_patterns(const Thresholds& ths,
                                                                           const Segment& details);

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
