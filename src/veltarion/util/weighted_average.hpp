#pragma once

// Lines-of-code weighted averages of a per-file metric: a problem in a file of 5000 lines
// weighs more than the same problem in a file of 100 lines.

#include <cstdint>
#include <span>
#include <vector>

#include "veltarion/util/rational.hpp"

namespace veltarion::util {

inline constexpr double kIdealScore = 10.0;

struct ScoreWithLoc {
  double score = 0.0;
  std::int64_t loc = 0;
};

// sum(score * loc) / max(1, sum(loc)): never a division by zero.
double weighted_by_loc(std::span<const ScoreWithLoc> scores);

// The same in the scoring arithmetic, for records whose values may be exact: integers and
// fractions stay exact until a double takes part.
struct NumberWithLoc {
  Number score;
  Number loc;
};
Number exact_weighted_by_loc(std::span<const NumberWithLoc> scores);

// Each entry's share of the total shortfall from the ideal score, a double; the integer 0
// for every entry when there is no shortfall.
std::vector<Number> negative_contributions(std::span<const ScoreWithLoc> scores);

}  // namespace veltarion::util
