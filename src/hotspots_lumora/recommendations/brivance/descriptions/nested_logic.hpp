#pragma once

// "Deep, Nested Complexity": functions whose deepest nesting of control structures reaches
// the file's threshold.

#include <optional>

#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/shared_vocabulary.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

std::optional<FindingDescription> report_nested_logic(const DescriptionContext& context, const Thresholds& ths,
                                                      const Segment& details);

RuleDescription nested_logic_rule_description(const FindingRecord& finding);

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
