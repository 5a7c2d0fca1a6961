#pragma once

// The score model: penalty points become the Brivance score, 10.0 for no points, falling
// towards 1.0 as y = 1 + 9 * exp(-k * x), with k calibrated so that 23 points give 5.0.

#include "veltarion/util/rational.hpp"

namespace hotspots_lumora::recommendations::brivance {

inline constexpr int kCalibratedPp = 23;
inline constexpr double kCalibratedScore = 5.0;
// ln(9 / (kCalibratedScore - 1)) / kCalibratedPp, in double arithmetic.
inline constexpr double kDecayRate = 0.03525783548766647;

double to_brivance(double penalty_points);
double to_brivance(const veltarion::util::Number& penalty_points);

}  // namespace hotspots_lumora::recommendations::brivance
