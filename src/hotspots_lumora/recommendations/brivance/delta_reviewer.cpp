#include "hotspots_lumora/recommendations/brivance/brivance_review.hpp"

#include "hotspots_lumora/recommendations/brivance/delta_describers/api.hpp"

namespace hotspots_lumora::recommendations::brivance {

std::optional<DeltaFinding> review_delta(const DeltaContext& context, std::string_view rule) {
  auto finding = plain_review_delta(context, rule);
  if (!finding) return finding;
  finding->change_details = delta_describers::change_details(context, rule, finding->change_type);
  finding->threshold = delta_describers::threshold(context, rule);
  return finding;
}

}  // namespace hotspots_lumora::recommendations::brivance
