#pragma once

// The older flat form of a delta review: one line per finding on the improved side (better or
// fixed) and on the degraded side (new or worse), naming the rule, the changed functions and
// the direction in words.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hotspots_lumora/recommendations/brivance/brivance_review.hpp"

namespace hotspots_lumora::recommendations::brivance::legacy_delta_format {

// A finding as this form reads it; `description`, when present, replaces the details.
struct LegacyFinding {
  std::string category;
  std::string change_type;
  std::optional<std::string> description;
  std::vector<ChangeDetail> change_details;
};

LegacyFinding from_delta_finding(const DeltaFinding& finding);

std::vector<std::string> findings_to_improved(const std::vector<LegacyFinding>& findings);
std::vector<std::string> findings_to_degraded(const std::vector<LegacyFinding>& findings);
std::string finding_to_str(const LegacyFinding& finding);

// {degraded: [...], improved: [...] or null, disabled-rules (only when there are some)}.
nlohmann::ordered_json to_legacy_review_format(const std::vector<LegacyFinding>& findings,
                                               const std::vector<std::string>& disabled_rules);

}  // namespace hotspots_lumora::recommendations::brivance::legacy_delta_format
