#pragma once

// Change details of the rules that measure a whole segment by one number: lines of code,
// lines of data declarations, number of functions, complexity and nesting of the code
// outside functions, and cohesion. Each gives exactly one detail without locations.

#include <optional>
#include <string_view>
#include <vector>

#include "hotspots_lumora/recommendations/brivance/brivance_review.hpp"
#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"

namespace hotspots_lumora::recommendations::brivance::delta_describers {

// The threshold of "Lines of Code in a Single File" for the new revision's size band
// (large, really large, gigantic); nothing at or below `large-file-loc`.
std::optional<Number> loc_in_single_file_threshold(const Thresholds& ths, const Segment* new_code);

// The reviewer's introduced or fixed stands; other change types are recomputed from the
// segment's number in both revisions. nullptr segments have no number.
std::vector<ChangeDetail> loc_in_single_file_changes(const Thresholds& ths, const Segment* old_code,
                                                     const Segment* new_code, std::string_view reviewer_change);
std::vector<ChangeDetail> declarations_in_single_file_changes(const Thresholds& ths, const Segment* old_code,
                                                              const Segment* new_code,
                                                              std::string_view reviewer_change);
std::vector<ChangeDetail> functions_in_single_module_changes(const Thresholds& ths, const Segment* old_code,
                                                             const Segment* new_code,
                                                             std::string_view reviewer_change);
std::vector<ChangeDetail> global_conditionals_changes(const Thresholds& ths, const Segment* old_code,
                                                      const Segment* new_code, std::string_view reviewer_change);
std::vector<ChangeDetail> deep_global_nested_complexity_changes(const Thresholds& ths, const Segment* old_code,
                                                                const Segment* new_code,
                                                                std::string_view reviewer_change);
std::vector<ChangeDetail> low_cohesion_changes(const Thresholds& ths, const Segment* old_code, const Segment* new_code,
                                               std::string_view reviewer_change);

}  // namespace hotspots_lumora::recommendations::brivance::delta_describers
