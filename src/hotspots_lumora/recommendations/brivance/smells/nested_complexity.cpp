/*
 * Copies depth and name of the front element into a nesting record that is taken by value and
 * returned, so callers must sort the list beforehand and use the result; a nameless front keeps
 * its real depth.
 */
#include "hotspots_lumora/recommendations/brivance/smells/nested_complexity.hpp"

namespace hotspots_lumora::recommendations::brivance::smells {

Nested persist_max_nested_in(const std::vector<NestedFunction>& sorted_vs, Nested nested_code_properties) {
  if (sorted_vs.empty()) {
    nested_code_properties.max_nested_complexity_depth = 0;
    nested_code_properties.max_nested_complexity_depth_name = "<unknown>";
  } else {
    nested_code_properties.max_nested_complexity_depth = sorted_vs.front().nested_complexity;
    nested_code_properties.max_nested_complexity_depth_name = sorted_vs.front().name.value_or("<unknown>");
  }
  return nested_code_properties;
}

}  // namespace hotspots_lumora::recommendations::brivance::smells
