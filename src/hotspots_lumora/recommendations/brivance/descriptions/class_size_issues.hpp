#pragma once

// Design observations about a whole file: "Brain Class", "Modularity Issue" or "File Size
// Issue", the first that applies.

#include <optional>
#include <string>
#include <string_view>

#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/shared_vocabulary.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

std::optional<FindingDescription> report_class_design_issues(std::string_view file_name, const Thresholds& ths,
                                                             const Segment& details);

bool brain_class(const Thresholds& ths, const Segment& details);

RuleDescription lines_of_code_in_single_file_rule_description(const FindingRecord& finding);

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
