/*
 * Matches the goal notes of an analysis with the file results of a delta, by the file name as
 * stored. One reader turns the notes file into a map from path to category, and both public
 * functions start from it, so the file is read again on each call. The warnings keep the noted
 * files whose score fell and now lies under the project's level. The other function picks out the
 * paths of one category, which the gate evaluation uses to find the files a goal concerns.
 */
#include "veltarion/delta/detectors/goals.hpp"

#include "veltarion/analysis/paths.hpp"

#include <map>
#include <stdexcept>
#include <vector>

#include <spdlog/spdlog.h>

#include "veltarion/delta/detectors/new_code.hpp"
#include "veltarion/delta/detectors/queries.hpp"
#include "veltarion/delta/records.hpp"
#include "veltarion/note_watch/utils.hpp"
#include "veltarion/recommendations/degradation_detector.hpp"
#include "veltarion/util/json.hpp"
#include "veltarion/util/strings.hpp"

namespace veltarion::delta::detectors::goals {

namespace {

using records::get;
using Notes = std::map<std::string, std::string, std::less<>>;

// No content, or a root that is not an array, counts as no notes; a missing path function is a
// caller error and throws.
Notes categorized_notes(const DetectorContext& context) {
  if (!context.analysis_path_fn) throw std::invalid_argument("The analysis context has no analysis-path-fn");
  const auto content = util::read_when_exists(context.analysis_path_fn(analysis::paths::risks_for_notes_json));
  if (!content || !content->is_array()) return {};
  return note_watch::notes_with_category(std::vector<util::Json>(content->begin(), content->end()));
}

// The default replaces an absent field only. A level stored as nil is returned as nil, for which
// `lower_brivance_than` answers false, so such a project gets no goal warnings.
Value alert_level_of(const Value& project) {
  const Value* level = records::field(project, "brivance-alert-level");
  return level ? *level : Value(recommendations::kDefaultBrivanceAlertLevel);
}

// With a level of 9, a fall from 9.5 to 8.7 counts; one from 9.5 to 9.2 does not, as 9.2 is still
// above the level.
bool degradation_below_threshold(const Value& project, const Value& fr) {
  return new_code::lower_brivance_than(alert_level_of(project), fr) && queries::file_degrades_in_score(fr);
}

// A score that is no number is printed in its EDN form, so a text can be built without an old
// score.
std::string plain(const Value& score) {
  const auto n = records::number_of(score);
  return n ? n->to_string() : util::to_edn(score);
}

Value present_violated_goals(const Notes& notes, const Value& fr) {
  const std::string name = get(fr, "name").as_string();
  const auto note = notes.find(name);
  const std::string category = note == notes.end() ? "with note" : note->second;
  const std::string text = "Hotspots marked " + category + ", " + name + ", degrades from a Brivance of " +
                           plain(get(fr, "old-score")) + " -> " + plain(get(fr, "score"));
  return Value::map({{records::key("presentation-text"), Value(text)}, {records::key("file-name"), Value(name)}});
}

}  // namespace

Value warnings(const Value& project, const DetectorContext& context, const Value& file_results) {
  const Notes notes = categorized_notes(context);
  if (spdlog::should_log(spdlog::level::info)) {
    std::vector<std::string> paths;
    for (const auto& [path, category] : notes) paths.push_back(path);
    spdlog::info("{} {}", "Delta check of goal violation for the notes: ", util::join(paths, ", "));
  }
  std::vector<Value> out;
  for (const auto& fr : records::items(file_results)) {
    const Value name = get(fr, "name");
    // The kind is tested first because `as_string` needs a text, here and in
    // `present_violated_goals`.
    if (name.kind() != Value::Kind::string || !notes.contains(name.as_string())) continue;
    if (degradation_below_threshold(project, fr)) out.push_back(present_violated_goals(notes, fr));
  }
  return Value::list(std::move(out));
}

std::set<std::string> noted_files(const DetectorContext& context, std::string_view goal_category) {
  std::set<std::string> out;
  for (const auto& [path, category] : categorized_notes(context))
    if (category == goal_category) out.insert(path);
  return out;
}

}  // namespace veltarion::delta::detectors::goals
