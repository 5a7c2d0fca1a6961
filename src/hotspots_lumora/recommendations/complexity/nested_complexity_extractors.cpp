/*
 * Copies a counter's blocks and conditional expressions into plain records, one for one and in the
 * same order.
 */
#include "hotspots_lumora/recommendations/complexity/nested_complexity_extractors.hpp"

namespace hotspots_lumora::recommendations::complexity {

std::vector<ShapeEntry> to_nesting_shape(const std::vector<languages::nestedcomplexity::ComplexityBlock>& blocks) {
  std::vector<ShapeEntry> out;
  out.reserve(blocks.size());
  // The start line is left empty here; a parse function that has to merge several readings must
  // set it itself.
  for (const auto& b : blocks) out.push_back({b.linesOfCode, b.depth, std::nullopt});
  return out;
}

std::vector<ConditionalEntry> to_complex_conditional(
    const std::vector<languages::nestedcomplexity::ComplexConditionalExpression>& expressions) {
  std::vector<ConditionalEntry> out;
  out.reserve(expressions.size());
  for (const auto& e : expressions) out.push_back({e.startLine, e.endLine, e.numberOfBranches});
  return out;
}

}  // namespace hotspots_lumora::recommendations::complexity
