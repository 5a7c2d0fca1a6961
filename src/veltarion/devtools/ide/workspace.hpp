#pragma once

// The editor workspace: the runtime that the editor server starts and stops, the editor's
// watch, review and inventory requests, the execution of review tasks with the notifications
// they end in, the reconciliation of watcher batches, and the rules that tell current work from
// stale work.
//
// Threads: requests arrive on the editor server's request threads, watcher batches on each
// watcher's event thread, tasks and their notifications run on the work queue's workers. The
// repository map's per-key update is the only lock on repository state; all work of one batch
// (git calls and queueing included) runs while that repository's entry is held.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "veltarion/devtools/ide/workspace/inventory.hpp"
#include "veltarion/devtools/ide/workspace/model.hpp"
#include "veltarion/devtools/ide/workspace/outcome_order.hpp"
#include "veltarion/devtools/ide/workspace/review.hpp"
#include "veltarion/devtools/ide/workspace/watch_ownership.hpp"
#include "veltarion/devtools/ide/workspace/work_queue.hpp"

namespace rpcwire {
class Endpoint;
}

namespace veltarion::devtools::ide::workspace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

inline constexpr const char* kFileReviewMethod = "vx-ide/fileReview";
inline constexpr const char* kDeltaReviewMethod = "vx-ide/deltaReview";
inline constexpr const char* kReviewFailedMethod = "vx-ide/reviewFailed";
inline constexpr const char* kInventoryChangedMethod = "vx-ide/watchInventoryChanged";
inline constexpr const char* kReviewProgressMethod = "vx-ide/reviewProgress";

inline constexpr const char* kNoReviewMessage = "File review could not be produced";
inline constexpr const char* kReviewFailedMessage = "Review failed";
// The outcome of an editor's entry whose review finished after a later entry's of the same file
// had been answered: the editor keeps that later review.
inline constexpr const char* kSupersededMessage = "A later review of the file was answered first; this one is superseded";

// Sends one notification to the editor (keys in kebab-case; the endpoint writes camelCase). The
// params by value: a file's whole review goes into its notification moved, not copied.
using Notify = std::function<void(std::string_view method, Json params)>;

// What the workspace is built with; tests replace the watcher, the clock or the analysis.
struct Services {
  watch_ownership::WatchServices watch = watch_ownership::default_watch_services();
  review::Analysis analysis = review::default_analysis();
};

// What every workspace operation receives: where notifications go (nothing: they are dropped),
// the repository map, and the order of the review outcomes of each path (nothing: every outcome
// is sent as it comes).
struct ServerContext {
  Notify server;
  std::shared_ptr<model::RepositoryMap> repos;
  Services services;
  std::shared_ptr<outcome_order::OutcomeOrder> outcomes;
};

struct WorkspaceRuntime {
  std::shared_ptr<const ServerContext> context;
  work_queue::WorkQueuePtr work_queue;
  // Set first by stop: an editor message handled after that starts no watch.
  std::atomic<bool> stopped{false};
};
using RuntimePtr = std::shared_ptr<WorkspaceRuntime>;

// ---- lifecycle and editor requests ----------------------------------------------------------

RuntimePtr start(const std::shared_ptr<rpcwire::Endpoint>& server, int num_workers, Services services = {});
RuntimePtr start(Notify server, int num_workers, Services services = {});
// Stops every watch, then the work queue; returns once every worker has ended.
void stop(WorkspaceRuntime& runtime);

struct FileEntry {
  std::string rel_path;
  std::optional<Json> id;
  // Present exactly when the editor sent the buffer (a null or non-text value stays present).
  std::optional<std::optional<std::string>> content;
};

struct BatchRequest {
  fs::path repo_root;
  std::vector<FileEntry> files;
  std::optional<std::string> baseline_revision;
  std::optional<std::int64_t> generation;  // watcher batches only
  // Why the batch's root cannot be used (it is no path): each entry is answered with it.
  std::optional<std::string> refusal = std::nullopt;
};

// The params of `vx-ide/reviewFiles` (kebab-case keys) with the root made canonical; a root
// that is no path is the request's refusal (its entries are still read, to be answered).
BatchRequest review_request(const Json& params);

// Queues an explicit review batch; the repository need not be watched. Each of its entries of
// a supported file type ends in one outcome: a batch whose repository settings cannot be built
// (its root is no folder, git cannot run) has each answered with `reviewFailed` saying why.
void review_files(WorkspaceRuntime& runtime, const BatchRequest& request);
// Starts or refreshes the watch of a canonical root over the given relative paths (nothing:
// the whole repository) and requeues its whole inventory. Returns the stored state.
model::RepositoryState watch_files(const RuntimePtr& runtime, const fs::path& repo_root,
                                   const std::optional<std::string>& baseline_revision,
                                   const std::optional<std::vector<std::string>>& relative_paths = std::nullopt);
// Canonical watch roots below the repository, in the given order; "." when none are named.
std::vector<fs::path> resolve_watch_roots(const fs::path& repo_root,
                                          const std::optional<std::vector<std::string>>& relative_paths);
// {"repo-root", "files"} of a watched repository; raises "Repository is not watched" otherwise.
Json watch_inventory(WorkspaceRuntime& runtime, const fs::path& repo_root);
// Stops the whole watch (nothing named) or some roots of it; nothing for an unwatched root.
void stop_watch(const RuntimePtr& runtime, const fs::path& repo_root,
                const std::optional<std::vector<std::string>>& relative_paths = std::nullopt);

// The four editor messages as the endpoint delivers their params (kebab-case keys); each makes
// `repo-root` canonical first.
void on_watch_files(const RuntimePtr& runtime, const Json& params);
void on_stop_watch_files(const RuntimePtr& runtime, const Json& params);
void on_review_files(WorkspaceRuntime& runtime, const Json& params);
Json on_get_watch_inventory(WorkspaceRuntime& runtime, const Json& params);

// ---- task execution ---------------------------------------------------------------------------

void enqueue_batch(WorkspaceRuntime& runtime, const BatchRequest& request);
// A batch's files in the order their reviews are queued: those holding at least
// 1/kLargeFileShare of the batch's bytes first, the largest first, then the others in the
// request's order (a size is the editor's text, else the file on disk; one that cannot be read
// counts as empty). With several analysis processes a round ends when its slowest file does: a
// large file taken last kept one process busy long after the others had run out of work; the
// small ones keep their order, so that the first answers come as soon as they did. Every entry
// of one path keeps its place among that path's others.
inline constexpr std::uintmax_t kLargeFileShare = 16;
std::vector<const FileEntry*> largest_first(const fs::path& repo_root, std::vector<const FileEntry*> entries);
// The task's settings, else the watched repository's current ones, with its baseline applied.
std::optional<model::AnalysisSettings> effective_analysis_settings(const std::optional<model::AnalysisSettings>& given,
                                                                   model::RepositoryMap& repos, const fs::path& root,
                                                                   const std::optional<std::string>& baseline_revision);
// Runs `body` unless the task is stale by now.
void run_current_task(const ServerContext& context, const model::Task& task, const std::function<void()>& body);
void preload_mergebase_content(const ServerContext& context, const model::Task& task);
review::FileRequest review_input(const model::Task& task);
void review_file(const ServerContext& context, const model::Task& task);

// ---- notifications ------------------------------------------------------------------------

void send_notification(const ServerContext& context, std::string_view method, Json payload);
Json review_notification(const model::Task& task, std::optional<Json> result);
void send_review_failed(const ServerContext& context, const model::Task& task, const std::string& message);
Json inventory_result(const fs::path& repo_root, const inventory::Inventory& inventory);
void send_inventory_changed(const ServerContext& context, const fs::path& repo_root,
                            const inventory::Inventory& inventory);
void publish_review(const ServerContext& context, const model::Task& task, const model::AnalysisSettings& effective,
                    Json file_review);
void publish_review_failure(const ServerContext& context, const model::Task& task, const std::string& message);
void report_review_exception(const ServerContext& context, const model::Task& task, std::exception_ptr error);

// ---- reconciliation of watcher batches --------------------------------------------------------

using Batch = std::vector<model::WatchEvent>;

struct EventReconciliation {
  model::RepositoryState repository_state;
  inventory::Inventory inventory;
  bool inventory_changed = false;
  bool full_requeue = false;
  inventory::Inventory files_to_review;
};

struct MetadataFiles {
  fs::path config;  // .veltarion/config.json
  fs::path rules;   // .veltarion/brivance-rules.json
};
MetadataFiles workspace_metadata_files(const fs::path& repo_root);

// The watcher callback: never raises; a failing batch is logged and dropped.
void process_change_events(WorkspaceRuntime& runtime, const fs::path& repo_root, const Batch& batch);
EventReconciliation reconcile_events(const ServerContext& context, const fs::path& repo_root,
                                     const model::RepositoryState& state, const Batch& batch);
bool event_type(std::string_view type, const Batch& batch);
bool changed_file(const fs::path& file, const Batch& batch);
// A `metadata-changed` event (HEAD, refs) or a change of the configuration file.
bool analysis_metadata_changed(const MetadataFiles& files, const Batch& batch);
// A rescan, changed metadata, or a changed rules file: the settings are read again, and with
// them the review context that holds the rule sets, so the next reviews apply the new rules.
bool refresh_analysis_settings(const MetadataFiles& files, const Batch& batch);
void enqueue_watched_files(WorkspaceRuntime& runtime, const fs::path& repo_root, const model::RepositoryState& state,
                           const inventory::Inventory& files, bool full_requeue);
// Removes the repository, withdraws its pending watcher tasks and tells the editor its
// inventory is empty (when it was not).
void finish_stop(WorkspaceRuntime& runtime, const fs::path& repo_root, const model::RepositoryState& state);

// ---- staleness ------------------------------------------------------------------------------

using TaskPredicate = std::function<bool(const model::Task&)>;

// The tasks of `root` that carry a generation below `generation`.
TaskPredicate superseded_by(const fs::path& root, std::int64_t generation);
// The tasks of `root` that carry a generation (watcher work), whatever it is.
TaskPredicate repository_tasks(const fs::path& root);
// A watcher task whose repository is no longer watched or has moved to a newer generation.
// Explicit tasks (no generation) are never stale. Never waits for an update in progress.
bool stale_task(const model::RepositoryMap& repos, const model::Task& task);
// Logs the drop of a stale task at debug level; nothing reaches the editor.
void skip_superseded_task(const model::Task& task);
// Sends the outcome of a file review (`send`) unless a review of the same path queued after it
// has been answered already: then it is superseded, and an editor's entry (one without a
// generation) is answered with `reviewFailed` (`late_message`) instead, after that one. A failure
// passes its own reason as `late_message`: it publishes no review, so it cannot stand over the
// later one's, and the editor learns why its entry failed whichever answer came first.
void send_outcome(const ServerContext& context, const model::Task& task, const std::function<void()>& send,
                  const std::string& late_message = kSupersededMessage);
// Withdraws the pending tasks the predicate holds for, and their places in the outcome order.
void withdraw_tasks(WorkspaceRuntime& runtime, const TaskPredicate& predicate);

}  // namespace veltarion::devtools::ide::workspace
