#pragma once

// The review input: where the content of a file to review comes from (`FileInfo`), and the
// content with its analysis name. Inside a repository the analysis name is the repository's
// folder name as a virtual root, "/" and the path inside the repository (project/src/a.c), so
// the rule lookup can find the repository's rule sets; outside one it is the name as given.

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace veltarion::devtools::vcs {

// What a caller asks to review; any field may be absent.
struct ReviewOptions {
  std::optional<std::string> path{};          // the file; also the name of `file_content`
  std::optional<std::string> file_name{};     // the name of content on standard input
  std::optional<std::string> file_content{};  // content handed over by the caller
  std::optional<std::string> repo_path{};     // the root of the file's repository
};

// Only the fields of the case that applied are set.
struct FileInfo {
  std::optional<std::string> file_name{};  // as given; for a git reference its path part
  std::optional<std::string> working_dir{};
  std::optional<std::string> ref{};  // the revision of a git reference
  bool from_stdin = false;
  std::optional<std::string> file_content{};
  std::optional<std::string> repo_path{};
  std::optional<std::string> cache_file_name{};
  friend bool operator==(const FileInfo&, const FileInfo&) = default;
};

nlohmann::ordered_json to_json(const FileInfo& info);

struct AnalysisInput {
  std::optional<std::string> name{};
  std::optional<std::string> content{};
  friend bool operator==(const AnalysisInput&, const AnalysisInput&) = default;
};

// Classifies the options (content handed over, a path with a root, a Windows drive path, a
// git reference "rev:path", an absolute path, a relative path, standard input with a name).
// Raises the user-facing "file-name is required when reading from stdin! ..." when nothing
// names a file.
FileInfo file_or_git_ref(const ReviewOptions& options);

// Reads the content first (so an unreadable file fails before any git query), then names it.
// Unreadable files and standard input raise the user-facing "Error reading file ..."; a git
// reference git does not know raises "git execution failed: ...".
AnalysisInput ruleset_compatible_name_and_content(const FileInfo& info);
AnalysisInput ruleset_compatible_name_and_content(const FileInfo& info, std::istream& standard_input);
AnalysisInput to_ruleset_compatible_name_and_content(const ReviewOptions& options);

// ---- the steps, for callers that need one of them ----

std::string content_of(const FileInfo& info, std::istream& standard_input);
std::optional<std::string> vx_internal_name(const FileInfo& info);
std::optional<std::string> to_ruleset_compatible_name(const FileInfo& info);
// ("rev", "path") of "rev:path[:...]"; a reference ending in ":" has no path.
FileInfo split_ref(std::string_view git_ref);
std::string file_type_error_message();

std::string repo_relative_path(std::string_view repo_root, std::string_view file_name);
std::string strip_ref_prefix(std::string_view s);
bool windows_absolute_path(std::string_view s);
bool absolute_path(std::string_view s);
std::string normalize_path(std::string_view s);

}  // namespace veltarion::devtools::vcs
