#pragma once

// Descriptive statistics of a series: median, mean, sample standard deviation, quartiles
// and the interquartile-range outlier cut-offs. A statistic that is not a number (the mean
// of nothing) is reported as 0.0.

#include <optional>
#include <span>

namespace veltarion::stats {

struct Stats {
  double median = 0.0;
  double mean = 0.0;
  double sd = 0.0;  // sample standard deviation (divisor n - 1)
};

struct QuantileStats {
  double median = 0.0;
  double mean = 0.0;
  double sd = 0.0;
  double lower_quantile = 0.0;         // 0.25
  double lower_center_quantile = 0.0;  // 0.45
  double upper_center_quantile = 0.0;  // 0.55
  double upper_quantile = 0.0;         // 0.75
};

struct OutlierOptions {
  std::optional<double> outlier_multiple;  // 1.5 when absent
};

struct OutlierCutoffs {
  double lower_outlier = 0.0;
  double upper_outlier = 0.0;
};

inline constexpr double kDefaultOutlierMultiple = 1.5;

Stats stats_for(std::span<const double> vs);
QuantileStats stats_with_quantiles_for(std::span<const double> vs);
OutlierCutoffs outlier_cutoff_values(const OutlierOptions& options, std::span<const double> vs);

// The four primitives, exposed for callers that need one alone.
double mean(std::span<const double> vs);
double median(std::span<const double> vs);
double sample_sd(std::span<const double> vs);
// Linear interpolation between the closest ranks of the sorted values (0.0 for none).
double quantile_of_sorted(std::span<const double> sorted, double p);

}  // namespace veltarion::stats
