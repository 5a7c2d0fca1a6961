#pragma once

// What nesting tests compare: the depth of every block in entry order, and the operator
// count of every complex conditional in recording order.

#include <vector>

#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace vx_test {

inline std::vector<int> depths(const hotspots_lumora::recommendations::complexity::NestingResult& r) {
  std::vector<int> out;
  for (const auto& s : r.nesting_shape) out.push_back(s.depth);
  return out;
}

inline std::vector<int> branches(const hotspots_lumora::recommendations::complexity::NestingResult& r) {
  std::vector<int> out;
  for (const auto& c : r.complex_conditionals) out.push_back(c.branches);
  return out;
}

}  // namespace vx_test
