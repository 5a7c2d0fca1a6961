#pragma once

// One file of a repository turned into what the editor receives: the file review (the editor
// review with the blob id of exactly the bytes that were scored) and the delta review against
// the merge-base version. Whole reviews are memoised under (context, root, path, version), so a
// file whose content has not changed is analysed once; the parse and per-function measures made
// meanwhile go to one bounded cache of the server too.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "veltarion/cache/core.hpp"
#include "veltarion/devtools/ide/workspace/files.hpp"
#include "veltarion/devtools/ide/workspace/model.hpp"
#include "veltarion/devtools/score.hpp"
#include "veltarion/devtools/vcs/review_context.hpp"

namespace veltarion::devtools::ide::workspace::review {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// The memory the server's parse and measure cache may take (config::server_cache_bytes, read
// once), and its cache of whole reviews (util::approximate_bytes). Bounds in bytes, not entries:
// a large file makes tens of thousands of small measure entries, which under a bound in entries
// would evict every other file's.
std::size_t main_server_cache_bytes();
inline constexpr std::size_t kReviewCacheBytes = std::size_t{16} << 20;
// The raw scores of merge-base versions a delta compares with (a few kilobytes a file).
inline constexpr std::size_t kBaseScoreCacheBytes = std::size_t{16} << 20;

// The file to review: from the editor's buffer when `content` is present (a present null is an
// error), else from disk.
struct FileRequest {
  std::string rel_path;
  std::optional<std::optional<std::string>> content;
};

// Work a review leaves for once its answer is out: what only later reviews read (the entries
// a worker computed going into the server's cache). While one of these lives on a thread,
// `later` queues work there, and `run` runs what is queued; without one, `later` runs the work
// at once. What is still queued when it ends (its thread left by an exception) is dropped.
class AfterAnswer {
 public:
  AfterAnswer();
  ~AfterAnswer();
  AfterAnswer(const AfterAnswer&) = delete;
  AfterAnswer& operator=(const AfterAnswer&) = delete;
  // An error of the work (but running out of memory) is logged: the answer is out already.
  void run();
  static void later(std::function<void()> work);

 private:
  AfterAnswer* outer_;
  std::vector<std::function<void()>> queued_;
};

// The analysis a workspace review runs, replaceable as a whole (tests count analyses with it).
struct Analysis {
  std::function<score::ReviewResult(const vcs::ReviewContext&, const score::ReviewOptions&)> server_review;
  // The editor review of an analysis result, with the rules-file problem when there is one.
  std::function<Json(const score::ReviewResult&, const std::optional<vcs::RulesProblem>&)> to_review;
  // The editor delta of {"old-score", "new-score"} tokens (either may be absent); nothing when
  // there is nothing to report.
  std::function<std::optional<Json>(const Json& scores, const std::string& repo_path)> decode_and_diff_scores;
  // When set, analyses content in its place of the first two (in worker processes).
  std::function<Json(const model::ReviewContextPtr& context, const fs::path& root, const std::string& rel_path,
                     const std::string& content)>
      review_content;
  // When set, told of each batch's files (the editor's buffers where it sent them) before
  // their reviews are queued.
  std::function<void(const fs::path& root, const std::vector<FileRequest>& files)> batch_starts;
  // When set, told that the editor names a repository (asks for its inventory, or watches it):
  // its reviews are soon to come, so what their first batch would otherwise start on its way
  // in (the analysis processes) can be under way, or done, by then.
  std::function<void(const fs::path& root)> repository_named;
};

const Analysis& default_analysis();

// One version of a file on disk: its modification time, and its content read on first use only
// (once, also when several threads ask at the same time).
class DiskRevision {
 public:
  DiskRevision(std::string modified_time, fs::path file);
  const std::string& modified_time() const { return modified_time_; }
  const std::optional<files::ContentRecord>& content() const;

 private:
  // A mutex, not a once flag: glibc's once wakes its futex on every first call, a system call
  // a file, where an uncontended mutex makes none.
  struct Deferred {
    std::mutex mutex;
    bool read = false;
    std::optional<files::ContentRecord> value;
  };
  std::string modified_time_;
  fs::path file_;
  std::shared_ptr<Deferred> deferred_;
};

// Nothing when the file has no modification time (missing, attributes unreadable).
std::optional<DiskRevision> disk_revision(const fs::path& full_path);

// The process's cache of parses and function measures made by workspace reviews.
// The serialised form of a context (vcs::to_json, as text), made once per context: everything
// a review reads of its context (an analysis process gets nothing else), so two contexts of
// one form review alike.
std::shared_ptr<const std::string> context_form(const model::ReviewContextPtr& context);

const cache::CachePtr& main_server_cache();
// The whole reviews the workspace keeps: how many, and their weight in bytes.
std::pair<std::size_t, std::size_t> review_cache_footprint();

// The editor review with "git-blob-sha", or nothing when no review could be produced (the file
// is gone or keeps changing while it is read).
std::optional<Json> review_file(const model::ReviewContextPtr& context, const fs::path& root, const FileRequest& request,
                                const Analysis& analysis = default_analysis());

// The editor delta against the settings' merge-base with "old-git-blob-sha" (null for a file that
// is new since then) and "new-git-blob-sha", or nothing when there is nothing to report. The
// current file is not read or scored again.
std::optional<Json> delta_review(const model::AnalysisSettings& settings, const std::string& rel_path,
                                 const Json& current_review, const Analysis& analysis = default_analysis());

// Reviews under `context` without the review cache; the parse and measure groups go to the
// server's cache for the extent of the call (or to the analysis's own review_content).
Json review_content(const model::ReviewContextPtr& context, const fs::path& root, const std::string& rel_path,
                    const std::string& content, const Analysis& analysis);
// The same review in this process with `tag_cache` serving both groups.
Json review_content_with(const cache::CachePtr& tag_cache, const vcs::ReviewContext& context, const fs::path& root,
                         const std::string& rel_path, const std::string& content, const Analysis& analysis);

}  // namespace veltarion::devtools::ide::workspace::review
