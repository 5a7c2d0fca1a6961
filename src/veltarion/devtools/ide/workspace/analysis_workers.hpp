#pragma once

// The workspace's file analysis in worker processes. The parent keeps git, the caches, the
// rules and the editor side; a worker gets one request per file (the review context in its
// serialisable form, the file's root, path and content, and the parse and measure entries the
// parent already holds for it) and answers with the editor review and every parse and measure
// entry the analysis used, which the parent adds to its own cache. So a worker's review, and
// what it leaves in the caches, is the one the same analysis gives in the parent.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "veltarion/cache/core.hpp"
#include "veltarion/devtools/ide/workspace/review.hpp"
#include "veltarion/devtools/vcs/review_context.hpp"
#include "veltarion/util/workers.hpp"

namespace veltarion::devtools::ide::workspace::analysis_workers {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using Entries = std::vector<std::pair<cache::EntryKey, cache::Stored>>;

struct ContentRequest {
  std::string context;  // vcs::to_json of the review context, as text
  std::string root;
  std::string rel_path;
  std::string content;
  Entries upstream;  // consulted before computing, never added to
  // Whether the parent keeps the entries the worker computes. When it does not (its cache is
  // full and takes new entries in only now and then) the answer leaves them out: they would be
  // written, read and weighed for nothing.
  bool keep_fresh = true;
  // Whether the answer's entries keep their values frozen (see cache::Stored), for a parent
  // that only holds them and sends them on: it never builds them, and they weigh far less.
  bool frozen_values = false;
};

struct ContentReview {
  Json review;
  Entries used;  // every parse and measure entry the review read or computed (the computed ones only if kept)
  // The first `fresh` entries of `used` are those the worker computed; the rest it took from
  // the request's upstream entries, which the parent already holds.
  std::size_t fresh = 0;
};

util::Value to_value(const ContentRequest& request);

// The review context of a request's serialised form, compiled once for the last few forms a
// worker was sent: the rules of a workspace arrive with every file.
std::shared_ptr<const vcs::ReviewContext> compiled_context(const std::string& text);

// The worker's side: reviews the request with a fresh cache whose upstream tier is the
// request's entries. A request of the editor's (:editor-request) goes to
// request_analysis::handle_in_worker.
util::Value handle_request(const util::Value& request);
// The pool argument that has a worker keep the grammars' prediction state in a folder: it
// loads what the folder holds as it first parses with a grammar, and saves what grew when a
// round is over.
inline constexpr std::string_view kPredictionSnapshotsArgument = "--prediction-snapshots=";
std::string prediction_snapshots_argument(const std::filesystem::path& folder);
// Keeps the prediction state in the folder that worker `arguments` name (none: nothing kept);
// what the worker runs when a round is over, empty when nothing is kept.
std::function<void()> keep_prediction_snapshots(const std::vector<std::string>& arguments);
// Ends the process (the internal worker mode of the program).
[[noreturn]] void run_worker(const util::workers::WorkerArguments& arguments);

// The parent's side: one review in a worker of the pool. Throws WorkerFailed.
ContentReview review_in_worker(util::workers::WorkerPool& pool, ContentRequest request);

// A worker's answer to `request` as the review it holds. The review comes as binary JSON
// (:review-bytes), read straight into the tree the parent keeps; an answer of an older worker
// with the review as JSON text (:review) is read too. Throws WorkerFailed for an answer that
// does not decode or names an entry it was not sent.
ContentReview read_answer(const util::Value& answer, const ContentRequest& request);

// The review as a worker sends it, and back. What comes back is what printing the review and
// reading the text would give: the same members in the same order, and a number that is not
// finite (which JSON text cannot hold) comes back as null.
std::string review_bytes(const Json& review);
Json review_from_bytes(std::string_view bytes);

// The calls of a batch's largest files go into workers ahead of the rest. Such a file bounds
// its round (the largest alone can take most of it), yet its request is the slowest to make
// (reading, hashing and encoding its text): by the time it reached the pool, the batch's small
// files held every worker and every place behind their calls, and it waited there for two of
// them. From the batch's start until a large file's call has ended, the other calls leave a
// worker free for it, for at most `hold` after the batch started (a file whose review is
// already known never calls). With one worker nothing is held: the rest would have none.
class LargeFilesFirst {
 public:
  static constexpr std::chrono::milliseconds kHold{20};
  // A file holds a worker from this size on, when it is also a worker's share of its batch.
  static constexpr std::uintmax_t kLargeBytes = 64 * 1024;

  explicit LargeFilesFirst(std::size_t workers, std::chrono::milliseconds hold = kHold);
  // A batch starts: its large files (by key and size) each hold a worker, at most all but one.
  void batch(const std::vector<std::pair<std::string, std::uintmax_t>>& sizes);

  // One call to the pool, for its extent: a held file's call has the worker kept for it
  // until it ends; another waits while the calls in the pool would take the workers still
  // held.
  class Call {
   public:
    Call(LargeFilesFirst& line, const std::string& key);
    ~Call();
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

   private:
    LargeFilesFirst& line_;
    std::string key_;
    bool held_ = false;
  };

  // Calls in the pool now but those of held files, and the files still held (for tests).
  std::size_t in_pool() const;
  std::size_t held() const;

 private:
  const std::size_t workers_;
  const std::chrono::milliseconds hold_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::unordered_set<std::string> held_;
  std::chrono::steady_clock::time_point until_;
  std::size_t in_pool_ = 0;
};

// The workspace analysis with its content reviews in the pool's workers: the entries the
// previous reviews of a path used (kept in the server's cache) go along as the upstream tier,
// and what the worker used comes back into the server's cache. A batch that comes while every
// worker runs warms the pool's warm parent up with a file of each kind not warmed with yet, for
// the workers that later replace those.
review::Analysis pooled_analysis(util::workers::WorkerPoolPtr pool);

// What the pooled reviews of this process have shipped so far: entries sent to a worker from
// the server's cache (each one a computation spared), entries a worker computed and the server
// took in, and files whose new entries a full cache did not take in (none were sent back).
struct ShippedCounts {
  std::uint64_t entries_sent = 0;
  std::uint64_t entries_taken_in = 0;
  std::uint64_t files_declined = 0;
};
ShippedCounts shipped_counts();

}  // namespace veltarion::devtools::ide::workspace::analysis_workers
