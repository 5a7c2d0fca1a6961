#pragma once

// What a repository holds: the tracked files, the files of a tree, and one file or object as
// it was at a revision, with the versions of a file over its history. A file missing at a
// revision is an ordinary outcome (it may be deleted and added again later): the reads answer
// with a success flag and git's error text, never an exception.

#include <optional>
#include <string>
#include <vector>

#include "tidemark/mining/lazy_seq.hpp"
#include "tidemark/mining/vcs.hpp"

namespace tidemark::mining::vcs {

using schemas::FileInRevision;

// ---- repository content and trees ----------------------------------------------------------------

// The tracked files ("ls-files"), in git's order; with `handle_nonascii_paths` git's quoted
// paths decoded. On failure `success` is false and `error` holds git's error text.
struct ContentResult {
  bool success = false;
  std::vector<std::string> paths;  // an empty listing is one empty path
  std::string error;
};
ContentResult repository_content(const std::string& git_cmd, bool handle_nonascii_paths, const fs::path& repo);

struct TreeEntry {
  std::optional<std::string> mode;
  std::optional<std::string> type;
  std::optional<std::string> object;
  std::optional<std::string> file;  // as git prints it (quoted paths stay quoted)
  bool operator==(const TreeEntry&) const = default;
};
// Every file of the tree, recursively ("ls-tree -r"). Throws GitFailure.
std::vector<TreeEntry> ls_tree(const std::string& git_cmd, const fs::path& repo, const std::string& tree_ish);
// One "ls-tree" line: mode, type and object, then everything after the tab as the path (so a
// path with blanks stays whole).
TreeEntry formatted_tree_object(std::string_view line);
// The branch names without symbolic entries ("origin/HEAD -> origin/main").
std::vector<std::string> remove_symbolic_links(const std::vector<std::string>& branch_specs);

// ---- file content at a revision --------------------------------------------------------------

// success: the content (UTF-8, malformed bytes as U+FFFD); failure: git's error text.
struct ShowResult {
  bool success = false;
  std::string value;
  bool operator==(const ShowResult&) const = default;
};
struct ShowLinesResult {
  bool success = false;
  std::vector<std::string> lines;  // split at "\n" and "\r\n", trailing empty lines dropped
  std::string error;
};
// "show <rev>:<path>".
ShowResult show_file_version_at_revision(const std::string& git_cmd, const fs::path& repo, const FileInRevision& file);
ShowLinesResult lazy_show_file_version_at_revision(const std::string& git_cmd, const fs::path& repo,
                                                   const FileInRevision& file);
// "show <object>", normally a blob id.
ShowResult show_object(const std::string& git_cmd, const fs::path& repo, const std::string& object);
// The blob id of the file at the revision; nothing when git cannot tell.
std::optional<std::string> historic_sha_of(const std::string& git_cmd, const fs::path& repo,
                                           const FileInRevision& file);
// Content lines: an empty content gives one empty line, a lone line feed none.
std::vector<std::string> content_lines(std::string_view content);

// One version of a file in its history.
struct VersionRecord {
  std::string date;  // the author's day "yyyy-MM-dd" (UTC)
  std::string rev;   // abbreviated hash
  std::optional<std::string> author;
  std::optional<std::string> author_email;
  std::string name;  // the file's path at that commit
  bool operator==(const VersionRecord&) const = default;
};
struct VersionReadResult {
  bool success = false;
  std::string name, rev, date;
  std::string content;                     // success: text
  std::vector<std::string> content_lines;  // success of the lazy variant: lines
  std::string error;                       // failure: git's error text
};
VersionReadResult historic_file_version_of(const std::string& git_cmd, const fs::path& repo,
                                           const VersionRecord& version);
VersionReadResult lazy_historic_file_version(const std::string& git_cmd, const fs::path& repo,
                                             const VersionRecord& version);
// The file's versions since the start day, oldest first, renames followed. Throws GitFailure.
std::vector<VersionRecord> historic_file_versions_metadata(const std::string& git_cmd, const fs::path& repo,
                                                           const std::string& start_date, const std::string& file_name);
// The same versions, each read when its element is first used.
LazySeq<VersionReadResult> historic_file_versions_with_metadata(const std::string& git_cmd, const fs::path& repo,
                                                                const std::string& start_date,
                                                                const std::string& file_name);
// The number of content lines of the file at the revision; nothing when it cannot be read.
std::optional<std::size_t> loc_in_rev(const std::string& git_cmd, const fs::path& repo, const std::string& rev,
                                      const std::string& file_name);

}  // namespace tidemark::mining::vcs
