#pragma once

// "Duplicated Assertion Blocks": test functions that repeat the same chain of assertions.

#include <optional>

#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/shared_vocabulary.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

std::optional<FindingDescription> report_duplicated_assertion_blocks(const Thresholds& ths, const Segment& details);

RuleDescription duplicated_assertion_blocks_rule_description(const FindingRecord& finding);

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
