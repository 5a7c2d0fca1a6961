#pragma once

// Change details of the rules that judge a segment by an average or a share: the mean
// number of function arguments, the mean cyclomatic complexity, the median function size,
// and the shares of primitive-typed and of string arguments. Each gives exactly one detail
// without locations; its values are the measures as measured (shares between 0 and 1).

#include <optional>
#include <string_view>
#include <vector>

#include "hotspots_lumora/recommendations/brivance/brivance_review.hpp"
#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"

namespace hotspots_lumora::recommendations::brivance::delta_describers {

// ratio * 100 in single precision; throws std::out_of_range with "Value out of range for
// float: " and the product when it does not fit.
double ratio_to_percentage(const Number& ratio);

// The reviewer's introduced or fixed stands; other change types are recomputed from the
// measure in both revisions. nullptr segments have no measure, except that a segment
// without argument statistics has shares of 0.
std::vector<ChangeDetail> missing_arguments_abstractions_changes(const Thresholds& ths, const Segment* old_code,
                                                                 const Segment* new_code,
                                                                 std::string_view reviewer_change);
std::vector<ChangeDetail> overall_code_complexity_changes(const Thresholds& ths, const Segment* old_code,
                                                          const Segment* new_code, std::string_view reviewer_change);
std::vector<ChangeDetail> overall_function_size_changes(const Thresholds& ths, const Segment* old_code,
                                                        const Segment* new_code, std::string_view reviewer_change);
std::vector<ChangeDetail> primitive_obsession_changes(const Thresholds& ths, const Segment* old_code,
                                                      const Segment* new_code, std::string_view reviewer_change);
std::vector<ChangeDetail> string_heavy_function_arguments_changes(const Thresholds& ths, const Segment* old_code,
                                                                  const Segment* new_code,
                                                                  std::string_view reviewer_change);

}  // namespace hotspots_lumora::recommendations::brivance::delta_describers
