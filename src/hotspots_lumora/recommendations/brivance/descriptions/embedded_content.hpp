#pragma once

// "Large Embedded Code Block": a long function holds a block of embedded code (a template)
// that reaches the warning threshold for embedded blocks.

#include <optional>
#include <string>

#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/shared_vocabulary.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

std::optional<FindingDescription> report_large_emdedded_code_block(const DescriptionContext& context,
                                                                   const Thresholds& ths, const Segment& details);

// "<code>name</code> (N lines)" for at most five long functions, or the longest function's
// name when none is listed.
std::string embedded_named_offenders(const Segment& details);

RuleDescription large_embedded_code_block_rule_description(const FindingRecord& finding);

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
