/*
 * Pins the line-weighted mean of scores and each entry's share of the shortfall from a score of
 * 10, including the results when there are no lines or no shortfall.
 */
#include "veltarion/util/weighted_average.hpp"

#include <gtest/gtest.h>

namespace veltarion::util {
namespace {

TEST(WeightedAverage, ByLoc) {
  const std::vector<ScoreWithLoc> files{{2.0, 5000}, {10.0, 100}, {10.0, 10}};
  // (2 * 5000 + 10 * 100 + 10 * 10) / 5110 = 11100 / 5110, so the large file dominates.
  EXPECT_EQ(weighted_by_loc(files), 2.172211350293542);
  const std::vector<ScoreWithLoc> even{{8.0, 100}, {6.0, 100}};
  EXPECT_EQ(weighted_by_loc(even), 7.0);
  // With no weight to divide by, the mean is 0.0 instead of a NaN.
  EXPECT_EQ(weighted_by_loc({}), 0.0);
  const std::vector<ScoreWithLoc> no_lines{{5.0, 0}, {7.0, 0}};
  EXPECT_EQ(weighted_by_loc(no_lines), 0.0);
}

TEST(WeightedAverage, NegativeContributions) {
  const std::vector<ScoreWithLoc> even{{8.0, 100}, {6.0, 100}};
  const auto shares = negative_contributions(even);
  ASSERT_EQ(shares.size(), 2u);
  // The shortfalls are (10 - 8) * 100 = 200 and (10 - 6) * 100 = 400, out of 600 together.
  EXPECT_EQ(shares[0].to_double(), 0.3333333333333333);
  EXPECT_EQ(shares[1].to_double(), 0.6666666666666666);
  const std::vector<ScoreWithLoc> files{{2.0, 5000}, {10.0, 100}, {10.0, 10}};
  const auto big = negative_contributions(files);
  EXPECT_EQ(big[0].to_double(), 1.0);
  // Once some entry falls short, even a zero share is a double.
  EXPECT_TRUE(big[1].is_double());
  EXPECT_EQ(big[1].to_double(), 0.0);
  // Without a shortfall every share is the integer 0, not 0.0.
  const std::vector<ScoreWithLoc> ideal{{10.0, 50}, {10.0, 20}};
  for (const auto& s : negative_contributions(ideal)) EXPECT_TRUE(s.identical(Number(0)));
  const std::vector<ScoreWithLoc> no_lines{{5.0, 0}};
  EXPECT_TRUE(negative_contributions(no_lines)[0].identical(Number(0)));
  EXPECT_TRUE(negative_contributions({}).empty());
}

}  // namespace
}  // namespace veltarion::util
