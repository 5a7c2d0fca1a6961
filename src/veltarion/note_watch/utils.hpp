#pragma once

// Queries over the goal notes of a project (note-risk records: a note with its scores and
// warnings), keyed by the note's virtual file path: repository name, "/", path in it.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace veltarion::note_watch {

using Json = nlohmann::ordered_json;

inline constexpr int kRefactorCategory = 1;
inline constexpr int kSuperviseCategory = 2;
inline constexpr int kNoProblemCategory = 3;
// The severity of a file without a categorised note.
inline constexpr int kNoCategorySeverity = 4;

// Severity of a goal category; nothing for "critical-code" and unknown categories.
std::optional<int> category_severity(std::string_view category);

std::string virtual_filepath(const Json& note);

std::vector<std::string> notes_hotspot_candidates(const std::vector<Json>& notes_risks);
std::vector<std::string> notes_hotspot_for_critical_code(const std::vector<Json>& notes_risks);
Json note_with_virtual_root(const Json& note_risk);

using SeverityTable = std::map<std::string, std::optional<int>, std::less<>>;
SeverityTable notes_severity(const std::vector<Json>& notes_risks);
int note_severity_score(const SeverityTable& severities, std::string_view virtual_path);

struct BiomarkerScore {
  std::string name;  // virtual file path
  Json score;        // the note's new biomarkers score
};
std::vector<BiomarkerScore> notes_biomarker_score(const std::vector<Json>& notes_risks);
std::map<std::string, std::string, std::less<>> notes_with_category(const std::vector<Json>& notes_risks);

// True when no note resolves the file (`relative-name`, `repo-path`): a "no-problem" note on
// it whose warnings are all clear.
bool non_resolved_hotspot(const std::vector<Json>& notes_risks, const Json& file);

}  // namespace veltarion::note_watch
