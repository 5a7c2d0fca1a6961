#include "veltarion/stats/math.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace veltarion::stats {
namespace {

TEST(Stats, WorkedSeries) {
  struct Case {
    std::vector<double> vs;
    double median, mean, sd;
    double q25, q45, q55, q75;
    double lower, upper;
  };
  const Case cases[] = {
      {{5}, 5.0, 5.0, 0.0, 5.0, 5.0, 5.0, 5.0, 5.0, 5.0},
      {{1, 2, 3, 4}, 2.5, 2.5, 1.2909944487358056, 1.75, 2.35, 2.6500000000000004, 3.25, -0.5, 5.5},
      {{3, 1, 2}, 2.0, 2.0, 1.0, 1.5, 1.9, 2.1, 2.5, 0.0, 4.0},
      {{1, 2, 3, 4, 100}, 3.0, 22.0, std::nan(""), 2.0, std::nan(""), std::nan(""), 4.0, -1.0, 7.0},
      {{2, 9}, 5.5, 5.5, std::nan(""), std::nan(""), std::nan(""), std::nan(""), std::nan(""), std::nan(""), std::nan("")},
  };
  for (const auto& c : cases) {
    const auto q = stats_with_quantiles_for(c.vs);
    EXPECT_EQ(q.median, c.median);
    EXPECT_EQ(q.mean, c.mean);
    const auto check = [](double actual, double expected) {
      if (!std::isnan(expected)) {
        EXPECT_EQ(actual, expected);
      }
    };
    check(q.sd, c.sd);
    check(q.lower_quantile, c.q25);
    check(q.lower_center_quantile, c.q45);
    check(q.upper_center_quantile, c.q55);
    check(q.upper_quantile, c.q75);
    const auto cut = outlier_cutoff_values({}, c.vs);
    check(cut.lower_outlier, c.lower);
    check(cut.upper_outlier, c.upper);
  }
  const std::vector<double> four{1, 2, 3, 4};
  const auto wide = outlier_cutoff_values({3.0}, four);
  EXPECT_EQ(wide.lower_outlier, -2.75);
  EXPECT_EQ(wide.upper_outlier, 7.75);
}

TEST(Stats, EmptySeries) {
  const auto s = stats_for({});
  EXPECT_EQ(s.median, 0.0);
  EXPECT_EQ(s.mean, 0.0);
  EXPECT_EQ(s.sd, 0.0);
  EXPECT_TRUE(std::signbit(s.sd));  // 0 / -1 under the root: negative zero, kept
  const auto q = stats_with_quantiles_for({});
  EXPECT_EQ(q.lower_quantile, 0.0);
  EXPECT_EQ(q.upper_quantile, 0.0);
  const auto cut = outlier_cutoff_values({}, {});
  EXPECT_EQ(cut.lower_outlier, 0.0);
  EXPECT_EQ(cut.upper_outlier, 0.0);
}

TEST(Stats, InputIsNotReordered) {
  std::vector<double> vs{3, 1, 2};
  (void)stats_with_quantiles_for(vs);
  EXPECT_EQ(vs, (std::vector<double>{3, 1, 2}));
}

}  // namespace
}  // namespace veltarion::stats
