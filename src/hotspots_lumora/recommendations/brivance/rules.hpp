#pragma once

// File-level Brivance rules. Each rule is a predicate over a segment's thresholds and its
// code properties; most have a penalty (fixed points, or a function below). A predicate
// whose measurement or threshold is absent does not hold. A penalty function answers
// nothing when its points cannot be computed (a zero divisor); the rule then does not fire.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"

namespace hotspots_lumora::recommendations::brivance {

inline constexpr std::int64_t kPenaltiesForLargeFile = 2;
inline constexpr std::int64_t kPenaltiesForReallyLargeFile = 4;

// --- size, declarations, module functions and cohesion
bool gigantic_file(const Thresholds& ths, const Segment& s);
bool really_large_file(const Thresholds& ths, const Segment& s);
bool large_file(const Thresholds& ths, const Segment& s);
bool file_growing_too_large(const Thresholds& ths, const Segment& s);
// max(round((size - threshold) / 1000), 2) + 4.
std::optional<Number> penalties_for_exceeds_code_size(const Number& threshold, const Segment& s);

std::int64_t lines_of_data_declarations_in(const Segment& s);
bool excess_data_declarations(const Thresholds& ths, const Segment& s);
bool module_without_any_code(const Segment& s);
bool too_many_functions(const Thresholds& ths, const Segment& s);
bool many_functions_in_large_module(const Thresholds& ths, const Segment& s);

bool large_enough_for_cohesion_calculations(const Thresholds& ths, const Number& active_code_size);
bool should_calculate_cohesion(const Thresholds& ths, const Number& active_code_size,
                               std::string_view file_path);
bool low_cohesion(const Thresholds& ths, const Segment& s);
std::optional<Number> penalties_for_low_cohesion(const Segment& s);

// --- duplication
bool some_code_clones(const Thresholds& ths, const Segment& s);
bool high_degree_of_duplication(const Thresholds& ths, const Segment& s);
std::optional<Number> penalties_for_code_clones(SegmentId id, const Segment& s);

// --- nesting
bool nested_logic(const Thresholds& ths, const Segment& s);
std::vector<std::int64_t> safe_nesting_depth_extraction(const Nested& nested);
std::optional<Number> nested_logic_penalties_for(const Thresholds& ths, const Segment& s);
bool deep_global_nested_logic(const Thresholds& ths, const Segment& s);
std::optional<Number> deep_global_nesting_penalties_for(const Segment& s);

// --- bumpy road
bool bumpy_road(const Thresholds& ths, const Segment& s);
std::optional<Number> penalties_for_bumpy_roads(const Thresholds& ths, const Segment& s);

// --- conditionals
bool many_conditionals(const Thresholds& ths, const Segment& s);
std::optional<Number> many_conditionals_penalties_for(const Thresholds& ths, const Segment& s);
bool more_than_one_function(const Thresholds& ths, const Segment& s);
bool many_global_conditionals(const Thresholds& ths, const Segment& s);
// round(main-body-cc / 10) - 1, never below 0: a smell never raises the score.
std::optional<Number> many_global_conditionals_penalties_for(const Segment& s);

// --- function size and arguments
bool large_functions_in_general(const Thresholds& ths, const Segment& s);
bool missing_fn_arg_abstraction(const Thresholds& ths, const Segment& s);
bool many_primitives(const Thresholds& ths, const Number& n_primitives);
Number primitive_args_ratio_from(const FnArgs& fn_args);
bool primitive_obsession(const Thresholds& ths, const Segment& s);
bool any_excess_arguments(const Thresholds& ths, const Segment& s);
bool constructor_over_injection(const Thresholds& ths, const Segment& s);
Number string_arguments_ratio_in(const Segment& s);
bool string_heavy_arguments(const Thresholds& ths, const Segment& s);

}  // namespace hotspots_lumora::recommendations::brivance
