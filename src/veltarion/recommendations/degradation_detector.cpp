/*
 * Compares a file's current score with the historic score stored under a sample period. Each
 * public check first looks the sample up and returns nothing if it is missing; otherwise it passes
 * both scores to one of the small comparison helpers, which keep no state.
 */
#include "veltarion/recommendations/degradation_detector.hpp"

#include <cmath>

namespace veltarion::recommendations {

namespace {

constexpr double kMinimalBrivanceDeltaForReport = 0.1;

std::optional<Number> historic(const HealthTrend& trend, std::string_view sample_period) {
  const auto it = trend.samples.find(sample_period);
  if (it == trend.samples.end()) return std::nullopt;
  return it->second;
}

// Going from 9.0 to 8.95 counts although the drop is just 0.05, because the floor falls from 9 to
// 8; going from 8.9 to 8.5 keeps the level but counts by size.
bool brivance_degradation(const Number& now, const Number& previous) {
  const double n = now.to_double();
  const double p = previous.to_double();
  return std::floor(p) > std::floor(n) || p - n > kMinimalBrivanceDeltaForReport;
}

bool brivance_improvement(const Number& now, const Number& previous) {
  return now.to_double() - previous.to_double() >= kMinimalBrivanceDeltaForReport;
}

// From 8.95 to 8.9 the level stays 8 and the drop is under the threshold, so this is true.
bool likely_to_degrade(const Number& now, const Number& previous) {
  return !brivance_degradation(now, previous) && now < previous;
}

}  // namespace

Number brivance_alert_level_from(const Project& project) {
  return project.brivance_alert_level.value_or(Number(kDefaultBrivanceAlertLevel));
}

std::optional<bool> degrades_from(const Project& project, std::string_view sample_period, const HealthTrend& trend) {
  const auto previous = historic(trend, sample_period);
  if (!previous || !(trend.now < brivance_alert_level_from(project))) return std::nullopt;
  return brivance_degradation(trend.now, *previous);
}

std::optional<bool> improves_from(std::string_view sample_period, const HealthTrend& trend) {
  const auto previous = historic(trend, sample_period);
  if (!previous || previous->identical(Number(0.0))) return std::nullopt;
  return brivance_improvement(trend.now, *previous);
}

std::optional<bool> degrading_trend_detected_for(std::string_view sample_period, const HealthTrend& hotspot) {
  const auto previous = historic(hotspot, sample_period);
  if (!previous) return std::nullopt;
  return likely_to_degrade(hotspot.now, *previous);
}

}  // namespace veltarion::recommendations
