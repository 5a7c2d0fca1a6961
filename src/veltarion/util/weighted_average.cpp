/*
 * Averages scores weighted by line count and splits the total shortfall from the ideal among the
 * entries. Sums are taken over the whole span first, then divided; empty input gives 0 or an empty
 * list.
 */
#include "veltarion/util/weighted_average.hpp"

#include <algorithm>

namespace veltarion::util {

namespace {

double total_weighted_sum(std::span<const ScoreWithLoc> scores) {
  double sum = 0.0;
  for (const auto& s : scores) sum += s.score * static_cast<double>(s.loc);
  return sum;
}

std::int64_t total_loc(std::span<const ScoreWithLoc> scores) {
  std::int64_t sum = 0;
  for (const auto& s : scores) sum += s.loc;
  return sum;
}

double total_ideal_sum(std::span<const ScoreWithLoc> scores) {
  double sum = 0.0;
  for (const auto& s : scores) sum += kIdealScore * static_cast<double>(s.loc);
  return sum;
}

}  // namespace

double weighted_by_loc(std::span<const ScoreWithLoc> scores) {
  // Scores 8 over 100 lines and 5 over 300 give 2300 / 400 = 5.75.
  return total_weighted_sum(scores) / static_cast<double>(std::max<std::int64_t>(1, total_loc(scores)));
}

Number exact_weighted_by_loc(std::span<const NumberWithLoc> scores) {
  Number weighted = 0;
  Number lines = 0;
  for (const auto& s : scores) {
    weighted = weighted + s.score * s.loc;
    lines = lines + s.loc;
  }
  return weighted / max_of(Number(1), lines);
}

std::vector<Number> negative_contributions(std::span<const ScoreWithLoc> scores) {
  // For those same entries, 4000 - 2300 = 1700, and the shares are 200/1700 and 1500/1700, which
  // add up to 1.
  const double shortfall = total_ideal_sum(scores) - total_weighted_sum(scores);
  std::vector<Number> shares;
  shares.reserve(scores.size());
  for (const auto& s : scores) {
    // Without this branch, entries all at the ideal score would divide 0 by 0.
    if (shortfall == 0.0)
      shares.emplace_back(0);
    else
      shares.emplace_back((kIdealScore - s.score) * static_cast<double>(s.loc) / shortfall);
  }
  return shares;
}

}  // namespace veltarion::util
