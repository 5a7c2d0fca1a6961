#pragma once

// Six git queries in memoised form. They keep answers only while a cache is attached to their
// tag ("vcs" for the first four, "scores" for the content measures: a scoped or a tag cache of
// veltarion::cache); without one every call runs the query and no key is built (a key can
// itself run git).
//
// Keys name a repository by its origin URL with user information as "***" (clones of one
// remote share entries; a saved cache moves between machines), by its folder text when it has
// no origin. Revisions enter keys only as commit hashes or object ids, never as names that
// move; log queries add the git version and the mailmap hash, a file's history its current
// version, and the content measures the file's object id instead of the revision.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tidemark/mining/content.hpp"
#include "tidemark/mining/ws_complexity.hpp"
#include "veltarion/util/value.hpp"

namespace tidemark::mining::cache {

namespace fs = std::filesystem;
using schemas::FileInRevision;
using veltarion::util::Value;

// Identifies the file's current version in the key of its history.
struct CurrentVersion {
  std::string latest_commit;
  std::string sha;
  bool operator==(const CurrentVersion&) const = default;
};

struct BranchCommits {
  bool success = false;
  std::string commits;  // success: "<hash>   <ISO date>   <author>   <e-mail>" lines, oldest first
  std::string error;    // failure: git's error text
  bool operator==(const BranchCommits&) const = default;
};

// Keyed by the revision as given: pass a commit hash where a cache outlives a moving name.
std::optional<std::string> historic_sha_of(const std::string& git_cmd, const fs::path& repo, const FileInRevision& file);
// The versions since the start day; `current` only enters the key.
std::vector<vcs::VersionRecord> historic_file_versions_metadata(const std::string& git_cmd, const fs::path& repo,
                                                                const std::string& start_date,
                                                                const std::string& file_name,
                                                                const CurrentVersion& current);
// `from` and `to` must be commit hashes (7 to 64 lower-case hexadecimal digits): a name that
// moves would keep answering with a stale range, so any other text is refused as a user-facing
// error before git runs. Resolve branch names first (vcs::to_long_hash).
std::vector<std::string> commits_in_range(const std::string& git_cmd, const fs::path& repo, const std::string& from,
                                          const std::string& to);
// The first-parent commits from..to without merges, oldest first, as git prints them. A
// failure is never kept.
BranchCommits branch_commits_between(const std::string& git_cmd, const fs::path& repo, const std::string& from,
                                     const std::string& to);
// The file's content lines at the revision; nothing (never kept) when it cannot be read.
std::optional<std::int64_t> line_count(const std::string& git_cmd, const fs::path& repo, const FileInRevision& file);
std::optional<IndentComplexity> total_indent_complexity(const std::string& git_cmd, const fs::path& repo,
                                                        const FileInRevision& file, const WsOptions& options);

// The origin URL, masked, or the folder as given.
std::string repo_key(const std::string& git_cmd, const fs::path& repo);
// [version, git command, git version, repository key, mailmap hash, further...].
Value repo_key_fn(std::int64_t version, const std::string& git_cmd, const fs::path& repo,
                  const std::vector<Value>& further);
Value historic_sha_of_key_fn(const std::string& git_cmd, const fs::path& repo, const FileInRevision& file);
Value historic_file_versions_metadata_key_fn(const std::string& git_cmd, const fs::path& repo,
                                             const std::string& start_date, const std::string& file_name,
                                             const CurrentVersion& current);
Value line_count_key_fn(const std::string& git_cmd, const fs::path& repo, const FileInRevision& file);
Value total_indent_complexity_key_fn(const std::string& git_cmd, const fs::path& repo, const FileInRevision& file,
                                     const WsOptions& options);

}  // namespace tidemark::mining::cache
