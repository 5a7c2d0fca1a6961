#pragma once

// What nesting tests compare: the depth of every block in entry order, and the operator
// count of every complex conditional in recording order.

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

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

// The nesting of `text` as the row of `extension` measures it (a file "a" of that extension).
inline hotspots_lumora::recommendations::complexity::NestingResult nesting_of(std::string_view extension,
                                                                              const std::string& text) {
  const auto parser = hotspots_lumora::recommendations::complexity::nested_complexity_parser_for(extension);
  EXPECT_NE(parser, nullptr) << extension;
  return (*parser)("a" + std::string(extension), text);
}

// A row of a nesting table: a text, the depths of its blocks and the operator counts of its
// complex conditionals.
struct NestingCase {
  const char* text;
  std::vector<int> depths;
  std::vector<int> branches;
};

// Compares the blocks and conditionals of the case's text with the case.
inline void expect_nesting(std::string_view extension, const NestingCase& c) {
  const auto r = nesting_of(extension, c.text);
  EXPECT_EQ(depths(r), c.depths) << c.text;
  EXPECT_EQ(branches(r), c.branches) << c.text;
}

}  // namespace vx_test
