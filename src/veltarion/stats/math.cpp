/*
 * Computes the statistics with small functions over a span, sorting copies so that the caller's
 * series keeps its order. Mean, median and deviation may come out as NaN for very short series;
 * the functions that return structs turn that into 0.0.
 */
#include "veltarion/stats/math.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace veltarion::stats {

namespace {

double no_nan(double d) { return std::isnan(d) ? 0.0 : d; }

std::vector<double> sorted_copy(std::span<const double> vs) {
  std::vector<double> sorted(vs.begin(), vs.end());
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}

}  // namespace

double mean(std::span<const double> vs) {
  double sum = 0.0;
  for (const double v : vs) sum += v;
  return sum / static_cast<double>(vs.size());
}

double sample_sd(std::span<const double> vs) {
  const double m = mean(vs);
  double squares = 0.0;
  // Adds from the last value to the first. Floating-point addition is not associative, so another
  // order can change the last bits.
  for (auto it = vs.rbegin(); it != vs.rend(); ++it) squares += (*it - m) * (*it - m);
  // An empty series gives 0 / -1, a negative zero, whose root stays negative zero.
  return std::sqrt(squares / (static_cast<double>(vs.size()) - 1.0));
}

double quantile_of_sorted(std::span<const double> sorted, double p) {
  const std::size_t n = sorted.size();
  if (n == 0) return 0.0;
  // For four values and p = 0.25, h is 0.75, so j is 0, d is 0.75 and the result is a quarter of
  // the first value plus three quarters of the second. p must stay within 0 to 1, as j is used as
  // an index.
  const double h = p * static_cast<double>(n - 1);
  const auto j = static_cast<std::size_t>(h);
  const double d = h - static_cast<double>(j);
  // With p = 1 or a single value there is no next element to read.
  if (j == n - 1) return sorted[j];
  // This form, not x[j] + d * (x[j+1] - x[j]), fixes the last bits of the result.
  return (1 - d) * sorted[j] + d * sorted[j + 1];
}

double median(std::span<const double> vs) {
  if (vs.empty()) return std::nan("");
  const auto sorted = sorted_copy(vs);
  return quantile_of_sorted(sorted, 0.5);
}

Stats stats_for(std::span<const double> vs) {
  return Stats{no_nan(median(vs)), no_nan(mean(vs)), no_nan(sample_sd(vs))};
}

QuantileStats stats_with_quantiles_for(std::span<const double> vs) {
  const auto sorted = sorted_copy(vs);
  const Stats s = stats_for(vs);
  return QuantileStats{s.median,
                       s.mean,
                       s.sd,
                       no_nan(quantile_of_sorted(sorted, 0.25)),
                       no_nan(quantile_of_sorted(sorted, 0.45)),
                       no_nan(quantile_of_sorted(sorted, 0.55)),
                       no_nan(quantile_of_sorted(sorted, 0.75))};
}

OutlierCutoffs outlier_cutoff_values(const OutlierOptions& options, std::span<const double> vs) {
  const double m = options.outlier_multiple.value_or(kDefaultOutlierMultiple);
  const auto q = stats_with_quantiles_for(vs);
  // Quartiles 10 and 20 with the multiple 1.5 give a range of 10 and cut-offs of -5 and 35.
  const double iqr = q.upper_quantile - q.lower_quantile;
  return OutlierCutoffs{q.lower_quantile - m * iqr, q.upper_quantile + m * iqr};
}

}  // namespace veltarion::stats
