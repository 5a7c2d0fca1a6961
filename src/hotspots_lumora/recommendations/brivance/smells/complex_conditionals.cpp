/*
 * Filters the conditionals of each function by branch count and shifts their start and end lines
 * from function-relative to file positions, leaving out functions without a hit.
 */
#include "hotspots_lumora/recommendations/brivance/smells/complex_conditionals.hpp"

#include <algorithm>

namespace hotspots_lumora::recommendations::brivance::smells {

// Relative lines count from 1, hence the - 1: start 10 with relative 3 gives 12. Relative 0 would
// give 9, before the function, and is raised to 10.
std::int64_t absolute_line_from(std::int64_t start_line, std::int64_t relative_line) {
  return std::max(start_line, start_line + relative_line - 1);
}

std::vector<ComplexConditionalFunction> relevant_complex_conditionals(
    const Thresholds& options, const std::vector<complexity::FunctionNesting>& nesting_results) {
  using veltarion::util::Number;
  const Number cut_off = options.number(Th::complex_conditional_max_branches_warning)
                             .value_or(Number(kComplexConditionalFallbackBranches));
  std::vector<ComplexConditionalFunction> out;
  for (const auto& f : nesting_results) {
    if (!f.complex_conditionals) continue;
    ComplexConditionalFunction candidate;
    candidate.name = f.function.name;
    const std::int64_t s = f.function.start_line;
    for (const auto& c : *f.complex_conditionals) {
      // A count equal to the cut-off is kept: with the fallback of 3, two branches are dropped and
      // three stay.
      if (Number(c.branches) < cut_off) continue;
      candidate.details.push_back({c.branches, absolute_line_from(s, c.start_line), absolute_line_from(s, c.end_line)});
    }
    if (!candidate.details.empty()) out.push_back(std::move(candidate));
  }
  return out;
}

}  // namespace hotspots_lumora::recommendations::brivance::smells
