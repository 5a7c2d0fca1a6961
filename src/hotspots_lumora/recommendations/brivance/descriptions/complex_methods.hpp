#pragma once

// "Complex Method": functions whose cyclomatic complexity reaches the file's threshold,
// Brain Methods left out (they have a finding of their own).

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/shared_vocabulary.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

std::optional<FindingDescription> report_complex_method(const DescriptionContext& context, const Thresholds& ths,
                                                        const Segment& details);

// At most five "name (cc = N)" texts and a count of the rest; `format` wraps each name.
std::string name_complex_offenders(const std::function<std::string(std::string_view)>& format,
                                   const std::vector<ComplexFunction>& fns);

RuleDescription complex_method_rule_description(const FindingRecord& finding);

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
