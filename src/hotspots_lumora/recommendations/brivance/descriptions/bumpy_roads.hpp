#pragma once

// "Bumpy Road Ahead": functions with several separate chunks of nested conditional logic.

#include <optional>

#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/shared_vocabulary.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

std::optional<FindingDescription> report_bumpy_roads(const DescriptionContext& context, const Thresholds& ths,
                                                     const Segment& details);

RuleDescription bumpy_road_rule_description(const FindingRecord& finding);

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
