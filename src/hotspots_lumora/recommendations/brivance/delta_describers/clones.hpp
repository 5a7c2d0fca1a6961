#pragma once

// Change details of the two rules of repeated code, "Code Duplication" and "Duplicated
// Assertion Blocks": their penalty belongs to the segment, but what changes is the list of
// functions involved, so the details name the functions that joined or left it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hotspots_lumora/recommendations/brivance/brivance_review.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"

namespace hotspots_lumora::recommendations::brivance::delta_describers {

// The limit of functions with duplicated assertion blocks in test code.
inline constexpr std::int64_t kThresholdForManyAssertionClones = 2;

// The names sorted, joined by ","; from five names on, the first four and " and N more functions".
std::string clones_to_printable_text(const std::vector<FunctionEntry>& clones);

// `reviewer_change` chooses the kind of detail; a change type outside the five throws
// std::invalid_argument. nullptr segments have no clones.
std::vector<ChangeDetail> code_duplication_changes(const Segment* old_code, const Segment* new_code,
                                                   std::string_view reviewer_change);
// Always one detail.
std::vector<ChangeDetail> duplicated_assertion_blocks_changes(const Segment* old_code, const Segment* new_code,
                                                              std::string_view reviewer_change);

}  // namespace hotspots_lumora::recommendations::brivance::delta_describers
