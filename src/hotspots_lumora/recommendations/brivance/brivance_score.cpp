#include "hotspots_lumora/recommendations/brivance/brivance_score.hpp"

#include <cmath>

namespace hotspots_lumora::recommendations::brivance {

double to_brivance(double penalty_points) {
  // Separate roundings on purpose (no fused multiply-add): the published scores are these
  // exact doubles and cached results compare against them.
  volatile double t = penalty_points * kDecayRate;
  volatile double scaled = std::exp(-t) * 9.0;
  return scaled + 1.0;
}

double to_brivance(const veltarion::util::Number& penalty_points) {
  return to_brivance(penalty_points.to_double());
}

}  // namespace hotspots_lumora::recommendations::brivance
