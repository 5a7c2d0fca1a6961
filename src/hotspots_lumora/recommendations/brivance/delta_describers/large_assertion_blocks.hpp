#pragma once

// Change details of "Large Assertion Blocks": the number of large assertion blocks of the
// test code before and now, with the test functions that still hold large blocks.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hotspots_lumora/recommendations/brivance/brivance_review.hpp"
#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"

namespace hotspots_lumora::recommendations::brivance::delta_describers {

// t1: assertions that make a block large; t2: large blocks the rule tolerates.
std::string large_assertion_blocks_description(std::string_view change_type, const std::optional<Number>& value_before,
                                               const std::optional<Number>& value, const std::optional<Number>& t1,
                                               const std::optional<Number>& t2);

// Always one detail; the reviewer's introduced or fixed stands, other change types are
// recomputed from the two counts.
std::vector<ChangeDetail> large_assertion_blocks_changes(const Thresholds& ths, const Segment* old_code,
                                                         const Segment* new_code, std::string_view reviewer_change);

}  // namespace hotspots_lumora::recommendations::brivance::delta_describers
