#pragma once

// The nesting result record: what a nesting counter found, copied out of it after its walk.
// It is the only form in which nesting results travel on (memoised, merged into function
// records, read by the nesting smells).

#include <optional>
#include <string>
#include <vector>

#include "hotspots_lumora/languages/nestedcomplexity/nested_logic_recorder.hpp"

namespace hotspots_lumora::recommendations::complexity {

struct ShapeEntry {
  ShapeEntry() = default;
  ShapeEntry(int loc_, int depth_, std::optional<int> start_line_ = std::nullopt)
      : loc(loc_), depth(depth_), start_line(start_line_) {}

  int loc = 0;
  int depth = 0;
  // Kept by the parse functions that join the blocks of several readings of one body (the
  // C-family sweeps over conditional compilation), which order and merge them by it.
  std::optional<int> start_line;
  bool operator==(const ShapeEntry&) const = default;
};

// Lines of the parsed text (line 1 = the function's first line).
struct ConditionalEntry {
  int start_line = 0;
  int end_line = 0;
  int branches = 0;
  bool operator==(const ConditionalEntry&) const = default;
};

struct NestingResult {
  std::string nested_complexity;  // the deepest nesting as decimal text
  std::vector<ShapeEntry> nesting_shape;  // in order of entry into the blocks
  std::vector<ConditionalEntry> complex_conditionals;  // in order of recording
  bool operator==(const NestingResult&) const = default;
};

std::vector<ShapeEntry> to_nesting_shape(const std::vector<languages::nestedcomplexity::ComplexityBlock>& blocks);
std::vector<ConditionalEntry> to_complex_conditional(
    const std::vector<languages::nestedcomplexity::ComplexConditionalExpression>& expressions);

// The result reader of every nesting parse function.
template <languages::nestedcomplexity::NestedComplexityResults Counter>
NestingResult fetch_nesting_value(const Counter& counter) {
  return NestingResult{std::to_string(counter.complexityValue()), to_nesting_shape(counter.shapes()),
                       to_complex_conditional(counter.complexConditionals())};
}

}  // namespace hotspots_lumora::recommendations::complexity
