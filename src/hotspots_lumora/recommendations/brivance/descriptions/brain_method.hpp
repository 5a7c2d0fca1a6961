#pragma once

// "Brain Method": functions that are at once complex, long, deeply nested and take many
// arguments.

#include <optional>

#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/shared_vocabulary.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

std::optional<FindingDescription> report_brain_method(const DescriptionContext& context, const Thresholds& ths,
                                                      const Segment& details);

RuleDescription brain_method_rule_description(const FindingRecord& finding);

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
