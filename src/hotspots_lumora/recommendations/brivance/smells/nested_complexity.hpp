#pragma once

// Deep, Nested Complexity: the deepest nesting of a segment's functions and the function
// that reaches it, stored with the segment's nesting properties.

#include <vector>

#include "hotspots_lumora/recommendations/code_properties.hpp"

namespace hotspots_lumora::recommendations::brivance::smells {

// The first of `sorted_vs` (deepest first; ties in the caller's order) stored as the
// maximum, or depth 0 and "<unknown>" when there is none. Other fields stay as they are.
Nested persist_max_nested_in(const std::vector<NestedFunction>& sorted_vs, Nested nested_code_properties);

}  // namespace hotspots_lumora::recommendations::brivance::smells
