#pragma once

// The editor's delta between two reviews of one file: the two `raw-score` tokens of earlier
// reviews decoded, compared by the Brivance delta review under the repository's rules, and
// reshaped into the `Delta` record: score change, file-level findings, and function-level
// findings filed under the largest function of the new version that holds them. Nothing is
// reported when nothing changed. Keeps no state but the tokens decoded and the deltas answered
// lately.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "veltarion/delta/score_diff.hpp"
#include "veltarion/util/value.hpp"

namespace veltarion::devtools::score {
struct ScoreRecord;
}

namespace veltarion::devtools::ide {

struct DeltaOptions {
  std::optional<std::string> repo_path;  // whose rules file applies; else the working directory's
};

// The decoded tokens; nothing for a token that is missing or null.
struct DecodedScores {
  std::optional<util::Value> old_score;
  std::optional<util::Value> new_score;
  // The score records decode_scores read from the tokens (null: none read, or not a record;
  // the delta reads it from the value then).
  std::shared_ptr<const std::optional<score::ScoreRecord>> old_record;
  std::shared_ptr<const std::optional<score::ScoreRecord>> new_record;
};

// The memory the tokens decoded lately may take (their text and values): the old side of a
// file's deltas is decoded once while the file is edited.
inline constexpr std::size_t kDecodedTokenBytes = std::size_t{16} << 20;
// The memory the deltas answered lately may take (both tokens' texts and the answer).
inline constexpr std::size_t kAnsweredDeltaBytes = std::size_t{8} << 20;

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
