#pragma once

// Duplicated code: "High Degree of Code Duplication", "Code Duplication" or "Duplicated
// Function Blocks", all scored under "Code Duplication".

#include <optional>

#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/shared_vocabulary.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

std::optional<FindingDescription> report_duplication(const DescriptionContext& context, const Thresholds& ths,
                                                     const Segment& details);

RuleDescription code_duplication_rule_description(const FindingRecord& finding);

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
