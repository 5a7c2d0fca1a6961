/*
 * Offers the rule in two forms: a finding built from a segment's measured properties, and a
 * general description for callers that hold just a finding record.
 */
#pragma once

// "Constructor Over-Injection": constructors that take more arguments than the threshold.

#include <optional>

#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/shared_vocabulary.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

std::optional<FindingDescription> report_constructor_over_injection(const DescriptionContext& context,
                                                                    const Thresholds& ths, const Segment& details);

// The text is the same for any record, since the argument is not read.
RuleDescription constructor_over_injection_rule_description(const FindingRecord& finding);

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
