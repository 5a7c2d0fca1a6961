#pragma once

// The "Brivance Directives" notice: in-code directives disable rules for functions of the
// segment; the notice names the rules and the number of functions and what the score would
// be without them.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/shared_vocabulary.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

// One disabled rule and the functions it is disabled for.
struct AppliedDirective {
  std::string rule;
  std::set<std::string> fns;
};

// In the order of each rule's first directive.
std::vector<AppliedDirective> applied_directives_in(const Segment& details);

std::optional<FindingDescription> report_applied_brivance_directives(const Markers& markers, const Thresholds& ths,
                                                                     const Segment& details);

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
