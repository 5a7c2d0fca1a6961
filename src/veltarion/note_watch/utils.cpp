/*
 * Answers questions about note-risk records by digging out the inner note and deriving a virtual
 * path from it. That path is the key that joins the candidate lists, severity table, score list
 * and category table. Severity takes two steps: `notes_severity` builds the table once, then
 * `note_severity_score` looks up single paths in it. Optional text fields read as empty when
 * absent, whereas the nested note itself must exist.
 */
#include "veltarion/note_watch/utils.hpp"

#include <algorithm>
#include <filesystem>

#include "tidemark/mining/file_patterns.hpp"
#include "veltarion/note_watch/schemas.hpp"

namespace veltarion::note_watch {

namespace {

// A missing field and one of another type both read as "", so callers can compare the result
// without testing for presence.
std::string text(const Json& record, const char* field) {
  const auto it = record.find(field);
  return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// at() throws if either level is missing. The result refers into the record, which must stay alive
// meanwhile.
const Json& note_of(const Json& note_risk) { return note_risk.at("note-score").at("note"); }

// A non-null "new-entity" wins, even when empty; "last-entity" is only the fallback.
std::string entity_of(const Json& note) {
  const auto it = note.find("new-entity");
  if (it != note.end() && !it->is_null()) return it->get<std::string>();
  return text(note, "last-entity");
}

std::vector<std::string> candidates_matching(const std::vector<std::string_view>& categories,
                                             const std::vector<Json>& notes_risks) {
  // Keeps the order of the records, and a path occurs once per matching note, so duplicates are
  // possible.
  std::vector<std::string> paths;
  for (const auto& r : notes_risks) {
    const Json& note = note_of(r);
    if (std::find(categories.begin(), categories.end(), text(note, "category")) != categories.end())
      paths.push_back(virtual_filepath(note));
  }
  return paths;
}

std::string warning(const Json& note_risk, const char* field) {
  const auto it = note_risk.find("warnings");
  // A null or missing warnings object gives "", which equals none of the accepted warning values.
  if (it == note_risk.end() || !it->is_object()) return {};
  return text(*it, field);
}

}  // namespace

std::optional<int> category_severity(std::string_view category) {
  if (category == kRefactorGoal) return kRefactorCategory;
  if (category == kSuperviseGoal) return kSuperviseCategory;
  if (category == kNoProblemGoal) return kNoProblemCategory;
  return std::nullopt;
}

std::string virtual_filepath(const Json& note) {
  return tidemark::mining::final_segment(text(note, "repo-path")) + "/" + entity_of(note);
}

std::vector<std::string> notes_hotspot_candidates(const std::vector<Json>& notes_risks) {
  return candidates_matching({kSuperviseGoal, kRefactorGoal}, notes_risks);
}

std::vector<std::string> notes_hotspot_for_critical_code(const std::vector<Json>& notes_risks) {
  return candidates_matching({kCriticalCodeGoal}, notes_risks);
}

Json note_with_virtual_root(const Json& note_risk) {
  return Json{{"path", virtual_filepath(note_of(note_risk))}, {"note", note_risk}};
}

SeverityTable notes_severity(const std::vector<Json>& notes_risks) {
  SeverityTable table;
  for (const auto& r : notes_risks) {
    const Json& note = note_of(r);
    // With several notes on one path the last one wins, even if its category has no severity:
    // "refactor" followed by "critical-code" leaves an empty entry, which scores 4.
    table.insert_or_assign(virtual_filepath(note), category_severity(text(note, "category")));
  }
  return table;
}

int note_severity_score(const SeverityTable& severities, std::string_view virtual_path) {
  const auto it = severities.find(virtual_path);
  if (it == severities.end() || !it->second) return kNoCategorySeverity;
  return *it->second;
}

std::vector<BiomarkerScore> notes_biomarker_score(const std::vector<Json>& notes_risks) {
  std::vector<BiomarkerScore> scores;
  for (const auto& r : notes_risks) {
    const Json& score = r.at("note-score");
    // Adds one element per note without merging paths. A missing "new" score becomes null, but
    // missing "scores" or "biomarkers" throws.
    scores.push_back({virtual_filepath(score.at("note")), score.at("scores").at("biomarkers").value("new", Json())});
  }
  return scores;
}

std::map<std::string, std::string, std::less<>> notes_with_category(const std::vector<Json>& notes_risks) {
  std::map<std::string, std::string, std::less<>> table;
  for (const auto& r : notes_risks) {
    const Json& note = note_of(r);
    table.insert_or_assign(virtual_filepath(note), text(note, "category"));
  }
  return table;
}

bool non_resolved_hotspot(const std::vector<Json>& notes_risks, const Json& file) {
  // With no notes at all the result is true. One single note must meet all the conditions; the
  // repository is compared by its full path, not by the virtual one.
  return std::none_of(notes_risks.begin(), notes_risks.end(), [&](const Json& r) {
    const Json& note = note_of(r);
    const auto biomarkers = warning(r, "biomarkers-warning");
    return entity_of(note) == text(file, "relative-name") && text(note, "repo-path") == text(file, "repo-path") &&
           text(note, "category") == kNoProblemGoal && (biomarkers == kGoalOk || biomarkers == "not-calculated") &&
           warning(r, "trends-warning") == kGoalOk;
  });
}

}  // namespace veltarion::note_watch
