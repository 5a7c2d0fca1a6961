#pragma once

// "Deep, Nested Complexity": functions whose deepest nesting of control structures reaches
// the file's threshold.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/shared_vocabulary.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

std::optional<FindingDescription> report_nested_logic(const DescriptionContext& context, const Thresholds& ths,
                                                      const Segment& details);

RuleDescription nested_logic_rule_description(const FindingRecord& finding);

// Each function as its formatted name and " (depth = <nesting>)", joined by ", ".
std::string offender_with_depth(const std::function<std::string(std::string_view)>& format,
                                const std::vector<NestedFunction>& functions);

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
