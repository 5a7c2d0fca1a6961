#pragma once

// One file's Brivance delta between the score before a change and the score after it: the
// review rule by rule together with both presentable scores, and the clean-up that keeps
// only what changed before a delta is shown.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "hotspots_lumora/recommendations/brivance/brivance_review.hpp"
#include "hotspots_lumora/recommendations/brivance_analysis.hpp"
#include "hotspots_lumora/recommendations/language_biomarker_rules.hpp"
#include "veltarion/util/value.hpp"

namespace veltarion::delta {

using hotspots_lumora::recommendations::RulesContext;
using hotspots_lumora::recommendations::brivance::ChangeDetail;
using hotspots_lumora::recommendations::brivance::DeltaFinding;
using hotspots_lumora::recommendations::brivance_analysis::ScoreResult;

struct FileDelta {
  // The new score's name, else the old one's; scoped by the repository until cleaned up.
  std::optional<std::string> name;
  std::vector<DeltaFinding> findings;
  std::optional<double> old_score;  // nothing for a missing or unscored side
  std::optional<double> new_score;
};

// Either score may be missing (an added or a deleted file). A deleted file is reviewed under
// the rules of its old name. Failures of the review reach the caller.
FileDelta diff_brivance_scores(const RulesContext& context, const ScoreResult* old_score,
                               const ScoreResult* new_score);

// The details whose change type is not "unchanged", in order.
std::vector<ChangeDetail> remove_unchanged_change_details(std::vector<ChangeDetail> details);
// Unchanged details dropped, then every finding left without details; the name untouched.
FileDelta remove_unchanged(FileDelta delta);
// "proj/src/a.js" -> "src/a.js"; a name without "/" stays as it is.
std::string de_scope_name(std::string_view name);
// What changed, named by the path inside the repository; nothing when nothing changed.
std::optional<FileDelta> cleanup_diff(FileDelta delta);

// One side of a changed file; a side is missing for an added or a deleted file.
struct FileSide {
  std::string name;
  std::string content;
};

// Scores each side that is present and diffs the two scores.
FileDelta score_and_diff_files(const RulesContext& context, const std::optional<FileSide>& old_side,
                               const std::optional<FileSide>& new_side);

// True without a path (no side to review) and for the file types the parsers know.
bool can_compute_delta(const std::optional<std::string_view>& path);

// name, findings, old-score, new-score; all four always, null without a value.
nlohmann::ordered_json to_json(const FileDelta& delta);

// The binary-serialisable form of a delta, exact in every number (a fraction stays a fraction,
// an integer is not a double), so a delta computed in a worker process is the one computed here.
util::Value to_value(const FileDelta& delta);
// Throws std::invalid_argument for a value to_value does not give.
FileDelta file_delta_from_value(const util::Value& value);

}  // namespace veltarion::delta
