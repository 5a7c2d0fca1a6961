#pragma once

// Function-level rules: "Complex Method", "Brain Method", "Complex Conditional" and the
// share of "Large Method" that decides which long functions it punishes. One trait of a
// function is punished once: a long and complex function only under Complex Method (the
// larger of its complexity and length points), and its Complex Conditional points are taken
// off its Complex Method points.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"

namespace hotspots_lumora::recommendations::brivance::function_scores {

// Used when the thresholds lack `complex-conditional-max-branches-alert`.
inline constexpr std::int64_t kDefaultComplexConditionalMaxBranchesAlert = 10;
inline constexpr std::int64_t kPointsPerBrainMethod = 4;

// A function as the brain-method intersection compares it: the fields its entry has.
struct FunctionLocation {
  std::optional<std::string> name;
  std::optional<std::int64_t> start_line;
  std::optional<std::int64_t> end_line;
  friend auto operator<=>(const FunctionLocation&, const FunctionLocation&) = default;
};

// --- queries
const std::vector<ComplexFunction>& complex_functions(const Segment& s);
std::vector<NestedFunction> deeply_nested_functions(const Segment& s);
std::vector<LongFunction> long_functions(const Thresholds& ths, const Segment& s);
std::vector<FunctionEntry> excess_arguments_functions(const Segment& s);
// The argument count of a many-arguments entry: its `n_args`, or its `value` in lists that
// kept the count there.
std::optional<Number> argument_count(const FunctionEntry& f);
std::vector<FunctionEntry> bumpy_roads_functions(const Segment& s);

// The names of a function list; empty when its first entry carries no name (older lists
// of bare numbers) or the list is empty.
std::set<std::string> names_of_functions_in(const std::vector<FunctionEntry>& fns);
std::set<std::string> names_of_functions_in(const std::vector<ComplexFunction>& fns);
std::set<std::string> names_of_functions_in(const std::vector<NestedFunction>& fns);
std::set<std::string> names_of_functions_in(const std::vector<LongFunction>& fns);
std::set<std::string> names_of_long_functions_in(const Thresholds& ths, const Segment& s);
std::set<std::string> names_of_deeply_nested_functions_in(const std::optional<Nested>& nested);
std::set<std::string> names_of_excess_arguments_functions_in(const std::optional<FnArgs>& fn_args);
std::set<std::string> names_of_complex_functions(const Segment& s);
std::set<std::string> names_of_brain_methods(const Thresholds& ths, const Segment& s);
std::set<FunctionLocation> brain_method_functions(const Thresholds& ths, const Segment& s);
// The complex-function record that each Brain Method name stands for, as an index into
// `complex_functions`: the first record of the name that has all four traits, else the
// first record of the name (the most complex). It matters where overloads share a name.
std::map<std::string, std::size_t> brain_method_records(const Thresholds& ths, const Segment& s);
std::function<bool(std::string_view)> make_fn_name_to_complex_conditional(const Thresholds& ths, const Segment& s);
// Function name -> its Complex Conditional points; nothing without a usable alert level.
std::optional<std::map<std::string, Number>> complex_conditionals_to_fn_to_penalty_points(const Thresholds& ths,
                                                                                          const Segment& s);

// --- predicates
bool brain_method_exists(const Thresholds& ths, const Segment& s);
bool complex_function_exists(const Thresholds& ths, const Segment& s);
bool complex_conditional_exists(const Thresholds& ths, const Segment& s);
bool large_function_exists(const Thresholds& ths, const Segment& s);
bool very_long_loc_function_exists(const Thresholds& ths, const Segment& s);

// --- penalties (nothing when a threshold they divide by is missing or zero)
std::optional<Number> penalties_for_brain_methods(const Thresholds& ths, const Segment& s);
std::optional<Number> penalties_for_complex_function(const Thresholds& ths, const Segment& s);
std::optional<Number> penalties_for_complex_conditional(const Thresholds& ths, const Segment& s);
// "Large Method" points of the long functions that are not also complex; 0 when all are.
std::optional<Number> penalties_for_long_functions(const Thresholds& ths, const Segment& s);

}  // namespace hotspots_lumora::recommendations::brivance::function_scores
