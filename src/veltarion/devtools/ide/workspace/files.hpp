#pragma once

// File text with its git blob identity, from an editor buffer, from disk and at a commit (the
// last memoised, with one bulk preload per batch), and the git queries that tell which files of
// a repository differ from its merge-base.
//
// The identity is the object id git gives a blob of the same bytes, so an editor can tell from
// the bytes it holds whether a pushed review still belongs to the buffer it shows.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tidemark/mining/vcs.hpp"

namespace veltarion::devtools::ide::workspace::files {

namespace fs = std::filesystem;

// {sha, content}: the decoded text (malformed UTF-8 as U+FFFD) and the blob id of the raw bytes.
using ContentRecord = tidemark::mining::vcs::BlobContent;

// The most entries the memo of contents at a commit keeps, and the memory they may take: the
// merge-base texts of a large repository would otherwise stay in memory whole.
inline constexpr std::size_t kContentAtCommitCacheSize = 20000;
inline constexpr std::size_t kContentAtCommitCacheBytes = std::size_t{32} << 20;
// Above this many paths a query scans the whole tree once instead of naming the paths: each
// named path costs git about as much as a whole scan divided by this, and the command line
// stays well below platform limits.
inline constexpr std::size_t kWholeTreeThreshold = 300;
// The files of the first bulk read of a batch's merge-base content; each next read takes
// twice as many.
inline constexpr std::size_t kFirstReadFiles = 8;

// SHA-1 over "blob <byte count>\0" and the bytes: 40 lower-case hexadecimal digits.
std::string git_blob_sha(std::string_view bytes);
// Loads and sets up what git_blob_sha uses (the crypto library, loaded on first use), so that
// the first reviews do not wait for it; a server runs it beside its start.
void prepare_blob_ids();

// Editor text, unchanged, with the blob id of its UTF-8 bytes.
ContentRecord content_and_sha(std::string text);

// The file now; nothing when it is missing, not a file or unreadable. The id is taken from the
// raw bytes; no byte-order mark is removed and no line ending converted.
std::optional<ContentRecord> file_content_and_sha_now(const fs::path& file);

// The file at a commit, memoised by (canonical root, commit, path) for the life of the process;
// nothing without a commit (no git runs) or when the commit has no such file. A commit is taken
// to name one fixed commit: a moving name keeps its first answer.
std::optional<ContentRecord> file_content_at_commit(const fs::path& repo_root, const std::optional<std::string>& commit,
                                                    const std::string& rel_path);

// The blob id the path has at the commit as a batch's listing of the commit's tree found it
// (waiting for a listing under way that names the path); nothing without a commit, or when no
// listing of the last kKeptListings named it as a blob. A file whose current bytes have this id
// is the commit's version: its text need not be read.
std::optional<std::string> blob_id_at_commit(const fs::path& repo_root, const std::optional<std::string>& commit,
                                             const std::string& rel_path);
inline constexpr std::size_t kKeptListings = 4;

// Fills the memo for the paths of a batch that it lacks; a path git answers missing at the
// merge-base is memoised absent (a failed git run memoises nothing). A batch of more than
// kFirstReadFiles such paths first lists their blob ids at the merge-base (see
// blob_id_at_commit) and asks git which of them changed since, and reads the texts of those
// and of the paths that are no blob there only.
void preload_mergebase_content(const fs::path& repo_root, const std::optional<std::string>& merge_base,
                               const std::vector<std::string>& rel_paths);

// ---- differing and eligible paths ------------------------------------------------------------

// The NUL-separated paths git prints (blank entries dropped, git's order), or nothing when git
// exits with another code than 0.
std::optional<std::vector<std::string>> git_paths(const fs::path& root, const std::vector<std::string>& args);

// The paths whose working-tree content differs from the merge-base (deleted ones included;
// every tracked path without a merge-base), then the untracked paths git does not ignore;
// limited to `pathspec` unless it is empty. Nothing when git fails.
std::optional<std::vector<std::string>> changed_and_untracked(const fs::path& root,
                                                             const std::optional<std::string>& merge_base,
                                                             const std::vector<std::string>& pathspec);

// The paths of a supported file type that are regular files below the root (links followed).
std::set<std::string> scorable_paths(const fs::path& root, const std::vector<std::string>& paths);

// The scorable files that differ from the merge-base or are untracked; empty when git fails.
std::set<std::string> eligible_paths(const fs::path& root, const std::optional<std::string>& merge_base);

// Those of `rel_paths` that differ from the merge-base or are untracked (deleted ones included,
// no file-type test); nothing when git cannot answer.
std::optional<std::set<std::string>> differing_paths(const fs::path& root, const std::optional<std::string>& merge_base,
                                                     const std::vector<std::string>& rel_paths);

}  // namespace veltarion::devtools::ide::workspace::files
