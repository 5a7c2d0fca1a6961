#pragma once

// "Complex Conditional": branch conditions that combine many logical operations; each
// conditional expression is linked, the one with most branches first.

#include <optional>

#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/shared_vocabulary.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

std::optional<FindingDescription> report_complex_conditionals(const DescriptionContext& context,
                                                              const Thresholds& ths, const Segment& details);

RuleDescription complex_conditional_rule_description(const FindingRecord& finding);

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
