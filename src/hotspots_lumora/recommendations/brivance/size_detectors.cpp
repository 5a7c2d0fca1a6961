/*
 * Compares a function count and an argument count with their thresholds by strict less-than, so a
 * count equal to the threshold is not few; a missing count gives false in both checks.
 */
#include "hotspots_lumora/recommendations/brivance/size_detectors.hpp"

namespace hotspots_lumora::recommendations::brivance {

bool few_functions(const Thresholds& ths, const Segment& segment) {
  // No fallback here: without this threshold the answer is false.
  const auto few = ths.number(Th::few_functions);
  return segment.n_functions && few && Number(*segment.n_functions) < *few;
}

bool few_arguments(const Thresholds& ths, std::optional<std::int64_t> n_args) {
  const Number threshold =
      ths.number(Th::minimum_fn_args_for_ratio_checks).value_or(Number(kDefaultMinimumFnArgsForRatioChecks));
  return n_args && Number(*n_args) < threshold;
}

}  // namespace hotspots_lumora::recommendations::brivance
