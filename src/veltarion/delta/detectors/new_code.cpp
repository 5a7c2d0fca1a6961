/*
 * Finds the files that are new in a delta and score below a threshold, and presents them in two
 * ways. Both ways first select the new files, then filter them by score, and share the rule that a
 * project without an alert level is held to the default threshold. The warnings give one sentence
 * per low file. The information record counts low and remaining files and adds the review comments
 * for the low ones, which are interpreted from the file's code properties.
 */
#include "veltarion/delta/detectors/new_code.hpp"

#include <stdexcept>
#include <string>
#include <vector>

#include "hotspots_lumora/recommendations/brivance/descriptions/formatting.hpp"
#include "hotspots_lumora/recommendations/code_properties/core.hpp"
#include "tidemark/mining/file_patterns.hpp"
#include "veltarion/delta/records.hpp"
#include "veltarion/schemas/facility.hpp"

namespace veltarion::delta::detectors::new_code {

namespace {

namespace bi = hotspots_lumora::recommendations::brivance_interpretations;
using records::get;
using records::present;

// A renamed file carries both names and is therefore not new: {name "b.c", old-name "a.c"} is left
// out.
bool new_file(const Value& fr) { return present(records::field(fr, "name")) && !present(records::field(fr, "old-name")); }

// Files that pass have a numeric score, and the two presenters below rely on that.
std::vector<Value> low_brivance(const Value& alert_level, const std::vector<Value>& file_results) {
  const Value threshold = configured_or_default_threshold(alert_level);
  std::vector<Value> low;
  for (const auto& fr : file_results)
    if (lower_brivance_than(threshold, fr)) low.push_back(fr);
  return low;
}

std::vector<Value> new_files(const Value& file_results) {
  std::vector<Value> out;
  for (const auto& fr : records::items(file_results))
    if (new_file(fr)) out.push_back(fr);
  return out;
}

Value present_new_code_with_low_brivance(const Value& fr) {
  const std::string name = get(fr, "name").as_string();
  // Dereferenced without a check, since `low_brivance` lets through numeric scores only.
  const double score = records::number_of(get(fr, "score"))->to_double();
  const std::string text = tidemark::mining::final_segment(name) + " has a low brivance score with " +
                           hotspots_lumora::recommendations::brivance::descriptions::ratio_to_rounded_string(score) + ".";
  return Value::map({{records::key("presentation-text"), Value(text)}, {records::key("file-name"), Value(name)}});
}

// The file's review comments, as the interpretations of a review comment give them.
Value code_review_new_files_with_low_health(const DetectorContext& context, const Value& fr) {
  // The interpretations work on a scored file, so name, score and properties are copied from the
  // record into that form first.
  bi::ScoredFile markers;
  markers.name = get(fr, "name").as_string();
  markers.markers.score = records::number_of(get(fr, "score"));
  // Properties that are missing or no object become an empty object, so the file is still
  // interpreted, by its name and score alone.
  const auto details = schemas::json_form(get(get(fr, "code-properties"), "new"));
  markers.details = hotspots_lumora::recommendations::code_properties::adopt_legacy_properties(
      details && details->is_object() ? *details : nlohmann::ordered_json::object());
  std::vector<Value> review;
  for (const auto& interpretation : bi::interpret_for_a_code_review_comment(context.interpretations, markers)) {
    auto j = bi::to_json(interpretation);
    // These keys are removed from the JSON form, before it is turned back into a record, so the
    // review holds none of them.
    for (const char* dropped : {"category", "brivance-impact", "function-groups"}) j.erase(dropped);
    review.push_back(util::from_json(j));
  }
  return Value::map({{records::key("name"), Value(markers.name)}, {records::key("review"), Value::vector(std::move(review))}});
}

}  // namespace

// An absent level gives 8.1 here, while the goal warnings take their own default for it.
Value configured_or_default_threshold(const Value& alert_level) {
  return present(alert_level) ? alert_level : Value(kDefaultLowBrivanceThreshold);
}

// The comparison is strict: a score of 8.1 is not below 8.1. The score is looked at first, so a
// threshold that is no number goes unnoticed for a file without a score.
bool lower_brivance_than(const Value& threshold, const Value& fr) {
  const auto score = records::number_of(get(fr, "score"));
  if (!score || threshold.is_nil()) return false;
  const auto limit = records::number_of(threshold);
  if (!limit) throw std::invalid_argument("The threshold is not a number: " + util::to_edn(threshold));
  return *score < *limit;
}

Value warnings(const Value& project, const Value& file_results) {
  std::vector<Value> out;
  for (const auto& fr : low_brivance(get(project, "brivance-alert-level"), new_files(file_results)))
    out.push_back(present_new_code_with_low_brivance(fr));
  return Value::list(std::move(out));
}

std::optional<Value> new_files_info(const Value& project, const DetectorContext& context, const Value& file_results) {
  const Value alert_level = get(project, "brivance-alert-level");
  const auto added = new_files(file_results);
  // A delta without new files yields no record at all, which differs from a record with zero
  // counts and no warnings.
  if (added.empty()) return std::nullopt;
  const auto low = low_brivance(alert_level, added);
  const Value threshold = configured_or_default_threshold(alert_level);
  // The second count is simply the rest of the new files, including those exactly at the threshold
  // and those without a score. With five new files of which two are low, the counts are 2 and 3.
  const std::string summary = std::to_string(low.size()) + " new file(s) below the threshold for new code (" +
                              records::number_of(threshold)->to_string() + ").\n" +
                              std::to_string(added.size() - low.size()) +
                              " new file(s) where the brivance is above the threshold.";
  std::vector<Value> warnings_out;
  for (const auto& fr : low) warnings_out.push_back(code_review_new_files_with_low_health(context, fr));
  return Value::map({{records::key("summary"), Value(summary)},
                     {records::key("warnings"), Value::vector(std::move(warnings_out))}});
}

}  // namespace veltarion::delta::detectors::new_code
