#pragma once

// The Brivance score of one file from its code properties under the file's rules: the score
// the user sees (custom rules and directives applied) and the unbiased one (the language's
// default rules, directives ignored), the second reusing the first whenever they cannot differ.

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "hotspots_lumora/recommendations/brivance/brivance_review.hpp"
#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/brivance/scoring.hpp"
#include "hotspots_lumora/recommendations/brivance/user_configureable_rules.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"
#include "hotspots_lumora/recommendations/language_biomarker_rules.hpp"

namespace hotspots_lumora::recommendations::brivance_analysis {

using brivance::FileRules;
using brivance::RulesProject;

inline constexpr std::int64_t kNoScore = 0;
inline constexpr double kNoHighResolutionScore = 0.0;

struct ScoreResult {
  std::int64_t score = kNoScore;
  double high_resolution_score = kNoHighResolutionScore;
  std::optional<brivance::PenaltyList> penalties;  // absent from a no-score result
  std::optional<std::string> name;
  std::optional<CodeProperties> details;  // after directives
  std::optional<double> unbiased_score;
};

// The record that names the file version to score; the version is identified by repo-url,
// name and sha together.
struct FileDetails {
  std::string name;
  std::optional<std::string> resolved;
  std::optional<std::string> repo_path;
  std::optional<std::string> relative_name;
  std::optional<std::string> repo_url;
  std::optional<std::string> sha;
};

// A file's text, read at most once and only when first asked for; nothing when unreadable.
// Threads that ask at once wait for the one read and all see its text.
class InputRef {
 public:
  explicit InputRef(std::function<std::optional<std::string>()> read) : read_(std::move(read)) {}
  const std::optional<std::string>& get();

 private:
  std::function<std::optional<std::string>()> read_;
  std::once_flag realised_;
  std::optional<std::string> text_;
};

// The file's code properties from its content; nothing when the content cannot be read.
std::optional<CodeProperties> code_properties(const FileDetails& file, const RulesProject& project,
                                              const FileRules& rules, InputRef& content);

// Nothing for missing properties; the no-score result for a file without active code or
// without penalties in either segment.
std::optional<ScoreResult> high_resolution_score_based_on(std::string_view file_name, const FileRules& ths,
                                                          const CodeProperties* properties);

using ApplyDirectivesFn = std::function<CodeProperties(CodeProperties)>;
std::optional<ScoreResult> score_with_given_rules(const FileDetails& file, const RulesProject& project,
                                                  const FileRules& rules, const ApplyDirectivesFn& apply_directives,
                                                  InputRef& content);
std::optional<ScoreResult> rule_affected_score(const FileDetails& file, const RulesProject& project,
                                               const FileRules& actual_rules, InputRef& content);
std::optional<ScoreResult> score_with_details_for(const FileDetails& file, const RulesProject& project,
                                                  const RulesContext& context, InputRef& content);

bool directives_present(const ScoreResult& result);
// Rules equal in every threshold, language and override note. A rule-weight lookup cannot be
// compared, so rules that carry one are never taken as equal (the file is scored twice).
bool same_rules(const FileRules& a, const FileRules& b);

// The extension (lower case, with its dot) when the driver scores such files, else nothing.
std::optional<std::string> supports_file_type(std::string_view file_path);

// --- two scorings of one file

// The review between the old and the new side under the rules of the new side's name; nothing
// when the new side holds no code properties. An old side without them reviews the new alone.
std::optional<brivance::BrivanceReview> brivance_review(const RulesProject& project, const RulesContext& context,
                                                        const ScoreResult& old_side, const ScoreResult& new_side);
std::vector<brivance::ImprovementEntry> brivance_improvements(const RulesProject& project,
                                                              const RulesContext& context,
                                                              const ScoreResult& old_side,
                                                              const ScoreResult& new_side);

// --- scores of files as committed

struct FileInRevision {
  std::string rev;
  std::string name;  // path inside the repository
};

// What the revision scoring needs of git, for one repository root each. The git layer
// provides these; tests pass doubles.
struct GitAccess {
  std::function<std::string(const std::string& repo_path)> origin_url;  // "" without a remote
  // "HEAD" when the commit cannot be read.
  std::function<std::string(const std::string& repo_path)> head_revision;
  std::function<std::optional<std::string>(const std::string& repo_path, const FileInRevision&)> historic_sha_of;
  // The blob's content, nothing when git fails.
  std::function<std::optional<std::string>(const std::string& repo_path, const std::string& sha)> show_object;
};

// The access through the mining layer's git runner (read-only commands, no repository lock).
// A revision that git would read as an option is refused as a user-facing error.
GitAccess git_access(std::string git_cmd = "git");

FileDetails with_resolved_file_name(const std::vector<std::string>& repo_paths, const std::string& qualified_name);
// The file version's content, read through git on first use only.
InputRef delay_show(const GitAccess& git, const FileDetails& file);
std::optional<ScoreResult> score_file(const GitAccess& git, const RulesProject& project, const FileDetails& file,
                                      const RulesContext& context);
std::optional<ScoreResult> score_at_rev(const GitAccess& git, const RulesProject& project, const FileDetails& file,
                                        const RulesContext& context, const FileInRevision& at);
std::optional<ScoreResult> score_at_head(const GitAccess& git, const RulesProject& project, const FileDetails& file,
                                         const RulesContext& context, const std::optional<std::string>& current_sha);
std::optional<CodeProperties> code_properties_at_head(const GitAccess& git, const RulesProject& project,
                                                      const RulesContext& context,
                                                      const std::string& repo_scoped_name);

}  // namespace hotspots_lumora::recommendations::brivance_analysis
