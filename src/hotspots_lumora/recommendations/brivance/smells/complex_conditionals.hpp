#pragma once

// Complex Conditional candidates: the conditionals whose logical operators (branches) reach
// the file's cut-off, with their lines turned into lines of the file, grouped by function.

#include <cstdint>
#include <vector>

#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::recommendations::brivance::smells {

// The cut-off when the thresholds do not name one.
inline constexpr std::int64_t kComplexConditionalFallbackBranches = 3;

// The line of the file of a line relative to a function starting at `start_line` (relative
// line 1 is the function's first line; lower lines clamp to it).
std::int64_t absolute_line_from(std::int64_t start_line, std::int64_t relative_line);

// One candidate per function with at least one qualifying conditional, in function order.
std::vector<ComplexConditionalFunction> relevant_complex_conditionals(
    const Thresholds& options, const std::vector<complexity::FunctionNesting>& nesting_results);

}  // namespace hotspots_lumora::recommendations::brivance::smells
