#pragma once

// Why a file's score went down or up over the past month: the segment is reviewed between
// its code properties of a month ago and now, and what degraded and what improved become
// at most two descriptions.

#include <optional>
#include <string>
#include <vector>

#include "hotspots_lumora/recommendations/brivance/brivance_review.hpp"
#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/shared_vocabulary.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

struct TrendOptions {
  const FileRules* ths = nullptr;
  const CodeProperties* last_month_properties = nullptr;  // nothing when unknown
  const CodeProperties* code_properties = nullptr;
};

bool can_calculate_trends(const Markers& markers, const Segment* last_month, const Segment* current);

// The review's findings as one-line texts: those that made the code worse, and those that
// made it better.
std::vector<std::string> findings_to_degraded(const std::vector<DeltaFinding>& findings);
std::vector<std::string> findings_to_improved(const std::vector<DeltaFinding>& findings);

// "Brivance Degradations" first, then "Brivance Improvements", each only when it has a line.
std::vector<FindingDescription> delta_to_recommendations(const BrivanceReview& review);

// Nothing when the trends cannot be calculated or nothing changed.
std::optional<std::vector<FindingDescription>> report_trends(const Markers& markers, SegmentId segment,
                                                             const TrendOptions& options);

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
