#pragma once

// Comparing versions of files: the unified diff between two file versions, the diff of one
// path between two revisions, the paths that changed, the changed line ranges of a file, and
// the revision pairs of a file's history.
//
// diff_ranges is the interface the rest of the system builds on: the changed regions of a
// file between two revisions, in file order, with a file added or deleted between them given
// as one region covering the whole version.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "tidemark/mining/vcs.hpp"

namespace tidemark::mining::vcs {

// `success` exactly when git exited with 0; `diff_output` git's output then, "" otherwise.
struct DiffResult {
  bool success = false;
  std::string diff_output;
  bool operator==(const DiffResult&) const = default;
};
void to_json(nlohmann::json& j, const DiffResult& r);  // {"success", "diff-output"}

// One changed region: first line and line count in the old and in the new version (1-based).
// A count of 0 is a pure insertion (old side) or removal (new side); the start line of an empty
// side is the line after which the change sits, 0 when that side has no lines at all.
struct DiffItem {
  std::int32_t start_line_before = 0;
  std::int32_t count_before = 0;
  std::int32_t start_line = 0;
  std::int32_t count = 0;
  bool operator==(const DiffItem&) const = default;
};
// {"start-line-before", "count-before", "start-line", "count"}
void to_json(nlohmann::json& j, const DiffItem& d);
void from_json(const nlohmann::json& j, DiffItem& d);

// "diff -U<n> <old-rev>:<old-file> <new-rev>:<new-file>".
DiffResult unified_diff_revisions(const std::string& git_cmd, const fs::path& repo, const std::string& old_rev,
                                  const std::string& old_file, const std::string& new_rev, const std::string& new_file,
                                  int n);
// "diff <old-rev> <later-rev> -- <file>".
DiffResult diff_revisions(const std::string& git_cmd, const fs::path& repo, const std::string& old_rev,
                          const std::string& later_rev, const std::string& file_to_diff);
// The paths as git prints them (quoted paths stay quoted); nothing when git fails. No
// difference gives one empty path.
std::optional<std::vector<std::string>> files_changed(const std::string& git_cmd, const fs::path& repo,
                                                      const std::string& old_rev, const std::string& later_rev);

inline constexpr const char* kRangeRe = R"re(^@@ -(\d+)(?:,(\d+))? \+(\d+)(?:,(\d+))? @@)re";
// A hunk header ("@@ -10,2 +9,0 @@ ..."); nothing for any other line. An omitted count is 1.
std::optional<DiffItem> parse_hunk_header(std::string_view line);

// The changed regions of old_file at old_rev against new_file at new_rev. Identical versions
// give none. When git cannot diff them (a file missing on one side), the whole old version as
// removed, else the whole new version as added; nothing when neither can be read.
std::optional<std::vector<DiffItem>> diff_ranges(const std::string& git_cmd, const fs::path& repo,
                                                 const std::string& old_rev, const std::string& old_file,
                                                 const std::string& new_rev, const std::string& new_file);

// One change of a file: the commit with the file's name after it, the parent with the name
// before it, and git's status (M, D, R100, C075, ...; never A).
struct RevisionPair {
  schemas::FileInRevision commit;
  schemas::FileInRevision parent;
  std::string status;
  bool operator==(const RevisionPair&) const = default;
};
// The file's changes since the day, newest first, renames followed. Throws GitFailure.
std::vector<RevisionPair> revision_pairs(const std::string& git_cmd, const fs::path& repo,
                                         const std::string& start_date, const std::string& file_name);
std::vector<RevisionPair> parse_revision_pairs_from_git_log(std::string_view log);
RevisionPair parse_revision_pair(std::string_view revision_line, std::string_view name_status_line);

}  // namespace tidemark::mining::vcs
