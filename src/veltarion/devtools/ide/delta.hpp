#pragma once

// The editor's delta between two reviews of one file: the two `raw-score` tokens of earlier
// reviews decoded, compared by the Brivance delta review under the repository's rules, and
// reshaped into the `Delta` record: score change, file-level findings, and function-level
// findings filed under the largest function of the new version that holds them. Nothing is
// reported when nothing changed. Keeps no state.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "veltarion/delta/score_diff.hpp"
#include "veltarion/util/value.hpp"

namespace veltarion::devtools::ide {

struct DeltaOptions {
  std::optional<std::string> repo_path;  // whose rules file applies; else the working directory's
};

// The decoded tokens; nothing for a token that is missing or null.
struct DecodedScores {
  std::optional<util::Value> old_score;
  std::optional<util::Value> new_score;
};

// Decodes `old-score` and `new-score` only; every other field is left alone. A value that is
// not a token (not text, not Base64, not a serialised value) raises an ordinary error.
DecodedScores decode_scores(const nlohmann::ordered_json& tokens);

// The cleaned delta review of the two sides; nothing when no finding is left, or when neither
// side is there.
std::optional<delta::FileDelta> diff_scores(const DecodedScores& scores, const DeltaOptions& options = {});

// New minus old, a missing side counting as 10.0; 8 decimals when either side is below 1.1,
// else 2.
double score_change(std::optional<double> old_score, std::optional<double> new_score);

// The `Delta` (not validated) or nothing when both lists of findings are empty.
std::optional<nlohmann::ordered_json> to_delta(const DecodedScores& scores, const std::optional<delta::FileDelta>& diff);

// Decode, compare, reshape and validate; nothing when there is nothing to report.
std::optional<nlohmann::ordered_json> decode_and_diff_scores(const nlohmann::ordered_json& tokens,
                                                             const DeltaOptions& options = {});

}  // namespace veltarion::devtools::ide
