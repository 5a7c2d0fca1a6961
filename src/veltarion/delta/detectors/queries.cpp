/*
 * Compares a file's new score with its old one and collects the distinct files of a change from
 * dynamic records. Both score queries go through one helper, so they agree on when a score is
 * missing and when one throws.
 */
#include "veltarion/delta/detectors/queries.hpp"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "veltarion/delta/records.hpp"

namespace veltarion::delta::detectors::queries {

namespace {

// Both scores, when both are present.
std::optional<std::pair<util::Number, util::Number>> scores_of(const Value& file_result) {
  const Value* score = records::field(file_result, "score");
  const Value* old_score = records::field(file_result, "old-score");
  // Presence is tested before conversion, so a missing score ends quietly while a present
  // non-number throws.
  if (!records::present(score) || !records::present(old_score)) return std::nullopt;
  const auto now = records::number_of(*score);
  const auto before = records::number_of(*old_score);
  if (!now || !before) throw std::invalid_argument("A score is not a number: " + util::to_edn(file_result));
  return std::pair{*now, *before};
}

}  // namespace

Value modified_files_in(const Value& commits) {
  std::vector<Value> files;
  for (const auto& commit : records::items(commits)) {
    Value file = records::get(commit, "entity");
    // The linear search keeps first-seen order and needs only equality between values.
    if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(std::move(file));
  }
  return Value::list(std::move(files));
}

Value as_result_item_without_meta_data(std::string_view text) {
  return records::assoc(Value::map({}), "presentation-text", Value(text));
}

bool file_degrades_in_score(const Value& file_result) {
  const auto scores = scores_of(file_result);
  return scores && scores->first < scores->second;
}

Value brivance_degradation_diff(const Value& file_result) {
  const auto scores = scores_of(file_result);
  if (!scores) return Value(0);
  // A decline is positive: old 9.0 and new 7.5 give 1.5, while an improvement gives a negative
  // number.
  return records::value_of(scores->second - scores->first);
}

}  // namespace veltarion::delta::detectors::queries
