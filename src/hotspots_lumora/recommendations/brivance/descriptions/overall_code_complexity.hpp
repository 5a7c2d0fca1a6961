#pragma once

// The cyclomatic complexity of a segment as a whole: "Low Overall Code Complexity",
// "Overall Code Complexity" or "Many Conditionals".

#include <optional>
#include <string>

#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/shared_vocabulary.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

std::optional<FindingDescription> interpret_complexity(const Thresholds& ths, const Segment& details);

// The general advice, ending with the encapsulation paragraph of the language's style.
std::string overall_complexity_fix(const std::optional<LanguageMetadata>& language);

RuleDescription overall_code_complexity_rule_description(const FindingRecord& finding);

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
