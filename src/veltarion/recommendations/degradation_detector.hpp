#pragma once

// Whether a file's Brivance score degraded, improved or is sliding towards a degradation,
// from its current score and a historic sample. Reports only changes that matter: a drop
// to a lower whole level or by more than 0.1, a rise of at least 0.1.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "veltarion/util/rational.hpp"

namespace veltarion::recommendations {

using util::Number;

inline constexpr std::int64_t kDefaultBrivanceAlertLevel = 10;

struct Project {
  std::optional<Number> brivance_alert_level;
};

// The current score and the historic scores by sample period. A historic double 0.0 marks a
// sample without a score; the integer 0 is a score like any other.
struct HealthTrend {
  Number now;
  std::map<std::string, Number, std::less<>> samples;
};

Number brivance_alert_level_from(const Project& project);

// Nothing when the sample is missing or the file is not below the alert level.
std::optional<bool> degrades_from(const Project& project, std::string_view sample_period, const HealthTrend& trend);
// Nothing when the sample is missing or had no score.
std::optional<bool> improves_from(std::string_view sample_period, const HealthTrend& trend);
// A decline that is not (yet) a degradation. Nothing when the sample is missing.
std::optional<bool> degrading_trend_detected_for(std::string_view sample_period, const HealthTrend& hotspot);

}  // namespace veltarion::recommendations
