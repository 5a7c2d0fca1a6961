#pragma once

// Function length: "Large Method" (functions over the length threshold) and "Overall
// Function Size" (a high median length).

#include <optional>

#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/shared_vocabulary.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

std::optional<FindingDescription> find_long_function(const DescriptionContext& context, const Thresholds& ths,
                                                     const Segment& details);
std::optional<FindingDescription> report_large_functions_in_general(const Thresholds& ths, const Segment& details);

RuleDescription large_method_rule_description(const FindingRecord& finding);

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
