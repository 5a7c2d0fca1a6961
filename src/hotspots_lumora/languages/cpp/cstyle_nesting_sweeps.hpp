#pragma once

// The nesting of C and C++ function bodies, one variant of the code at a time: conditional
// compilation puts alternative versions of a body into one text, and each is measured by
// itself. The first sweep reads the #if side; only when it skipped an #else or #elif branch
// does a second sweep read the #else side, and the two results are joined.

#include <string>
#include <vector>

#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

// What one sweep found. The shape entries keep their start lines.
struct NestingSweep {
  int nested_complexity = 0;
  std::vector<recommendations::complexity::ShapeEntry> nesting_shape;
  std::vector<recommendations::complexity::ConditionalEntry> complex_conditionals;
  bool has_pre_proc_else_block = false;  // the first sweep's answer only
};

// The deeper nesting of the two, the distinct shape entries of both sorted by start line,
// and the first sweep's conditionals (those of the #else side are not reported).
NestingSweep join_sweeps(const NestingSweep& first, const NestingSweep& second);

// The nesting parse function of the C-family extensions.
recommendations::complexity::NestedComplexityParser cstyle_nested_parser(std::string id);

}  // namespace hotspots_lumora::languages
