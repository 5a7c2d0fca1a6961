#pragma once

// The describers of a delta review, reached by rule name: what changed within a rule
// between two revisions of a segment, and the threshold the rule judges by. A rule without
// a describer has no change details and no threshold.

#include <optional>
#include <string_view>
#include <vector>

#include "hotspots_lumora/recommendations/brivance/brivance_review.hpp"

namespace hotspots_lumora::recommendations::brivance::delta_describers {

// The rule's change details in the describer's order. `change_type` is the rule's own, as
// its penalty points moved; the segment-wide rules keep it when it is introduced or fixed.
// A describer that meets a change type outside the five throws std::invalid_argument.
std::vector<ChangeDetail> change_details(const DeltaContext& context, std::string_view rule,
                                         std::string_view change_type);

// Nothing for a rule without a threshold, or when the thresholds lack the rule's key.
std::optional<Number> threshold(const DeltaContext& context, std::string_view rule);

// Whether the rule has a describer of its change details.
bool has_change_details(std::string_view rule);

}  // namespace hotspots_lumora::recommendations::brivance::delta_describers
