#pragma once

// Argument-list findings: "Excess Number of Function Arguments" (a function over the
// threshold) and, failing that, "Missing function argument abstraction" (a high mean).

#include <optional>
#include <string>

#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/shared_vocabulary.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

std::optional<FindingDescription> report_excess_function_arguments(const DescriptionContext& context,
                                                                   const Thresholds& ths, const Segment& details);

// The catalogue's rationale of a rule; nothing for an unknown name.
std::optional<std::string> rule_rationale(std::string_view rule_name);

RuleDescription excess_function_arguments_rule_description(const FindingRecord& finding);
RuleDescription missing_arguments_abstractions_rule_description(const FindingRecord& finding);

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
