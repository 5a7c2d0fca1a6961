#pragma once

// The argument-type findings "Primitive Obsession" and "String Heavy Function Arguments":
// too many of a segment's arguments have primitive (or string) types. One implementation,
// parameterised by the finding, serves both.

#include <optional>

#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/shared_vocabulary.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

std::optional<FindingDescription> report_primitive_obsession(const Thresholds& ths, const Segment& details);
std::optional<FindingDescription> report_string_heavy_functions(const Thresholds& ths, const Segment& details);

RuleDescription primitive_obsession_rule_description(const FindingRecord& finding);
RuleDescription string_heavy_functions_rule_description(const FindingRecord& finding);

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
