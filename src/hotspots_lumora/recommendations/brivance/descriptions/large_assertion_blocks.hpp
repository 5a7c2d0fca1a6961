/*
 * Offers the two texts for this finding: one judged from a segment and its thresholds, one
 * restated from a finding record.
 */
#pragma once

// "Large Assertion Blocks": test functions with long chains of consecutive assertions.

#include <optional>

#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/shared_vocabulary.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

// Empty when the segment has no assertion data, has few functions or stays below the block count
// threshold.
std::optional<FindingDescription> report_large_assertion_blocks(const DescriptionContext& context,
                                                                const Thresholds& ths, const Segment& details);

RuleDescription large_assertion_blocks_rule_description(const FindingRecord& finding);

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
