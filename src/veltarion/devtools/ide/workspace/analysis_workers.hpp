#pragma once

// The workspace's file analysis in worker processes. The parent keeps git, the caches, the
// rules and the editor side; a worker gets one request per file (the review context in its
// serialisable form, the file's root, path and content, and the parse and measure entries the
// parent already holds for it) and answers with the editor review and every parse and measure
// entry the analysis used, which the parent adds to its own cache. So a worker's review, and
// what it leaves in the caches, is the one the same analysis gives in the parent.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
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
