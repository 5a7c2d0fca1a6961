#pragma once

// The cohesion of a module by LCOM4: "Good Cohesion", "Potentially Low Cohesion" or
// "Low Cohesion".

#include <optional>

#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/shared_vocabulary.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

// Cohesion above `lcom4-low-cohesion` (not at it) and above 1. Stricter than the scoring rule
// of the same name, which holds from the threshold on. False without a cohesion value.
bool low_cohesion_finding(const Thresholds& ths, const Segment& details);
// Cohesion above 1 and at most `lcom4-suspected-low-cohesion`.
bool potentially_low_cohesion(const Thresholds& ths, const Segment& details);

std::optional<FindingDescription> report_cohesion(const Thresholds& ths, const Segment& details);

RuleDescription low_cohesion_rule_description(const FindingRecord& finding);

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
