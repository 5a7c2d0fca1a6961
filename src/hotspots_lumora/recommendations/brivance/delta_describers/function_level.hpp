#pragma once

// Change details of the rules that judge single functions: each offender of the old and the
// new revision, paired by name, becomes one detail with its own change type and sentence.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hotspots_lumora/recommendations/brivance/brivance_review.hpp"
#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"

namespace hotspots_lumora::recommendations::brivance::delta_describers {

// A segment may be nullptr (no such revision): it has no offenders.
std::vector<ChangeDetail> complex_method_changes(const Thresholds& ths, const Segment* old_code,
                                                 const Segment* new_code);
std::vector<ChangeDetail> brain_method_changes(const Thresholds& ths, const Segment* old_code,
                                               const Segment* new_code);
std::vector<ChangeDetail> bumpy_road_changes(const Thresholds& ths, const Segment* old_code, const Segment* new_code);
std::vector<ChangeDetail> deep_nested_complexity_changes(const Thresholds& ths, const Segment* old_code,
                                                         const Segment* new_code);
std::vector<ChangeDetail> large_method_changes(const Thresholds& ths, const Segment* old_code,
                                               const Segment* new_code);
std::vector<ChangeDetail> ctor_over_injection_changes(const Thresholds& ths, const Segment* old_code,
                                                      const Segment* new_code);
// Nothing at all when either revision lists its functions by name only (older results).
std::vector<ChangeDetail> excess_function_arguments_changes(const Thresholds& ths, const Segment* old_code,
                                                            const Segment* new_code);

// The sentences; a change type outside the five throws std::invalid_argument.
std::string complex_method_description(std::string_view change_type, const std::optional<Number>& value_before,
                                       const std::optional<Number>& value, const std::string& name,
                                       const std::optional<Number>& threshold);
std::string large_method_description(std::string_view change_type, const std::string& name,
                                     const std::optional<Number>& value_before, const std::optional<Number>& value,
                                     const std::optional<Number>& threshold);

}  // namespace hotspots_lumora::recommendations::brivance::delta_describers
