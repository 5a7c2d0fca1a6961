#pragma once

// The records of the editor workspace: the state of one watched repository (its analysis
// settings, its watch session, its work generation) and the tasks of the review work queue,
// with the small pure operations that build and advance them. Every record is a value: an
// operation returns a new one and never changes its argument.
//
// Also the repository map: one concurrent map from canonical repository root to repository
// state with per-key atomic updates, the only lock on repository state.

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "veltarion/devtools/ide/watch/git_watch.hpp"
#include "veltarion/devtools/vcs/review_context.hpp"

namespace veltarion::devtools::ide::workspace::model {

namespace fs = std::filesystem;

// A review context is built once per settings value and shared by every review made under
// those settings. Two contexts built apart never compare equal (pointer identity), so a review
// cached under earlier settings is never reused under new ones.
using ReviewContextPtr = std::shared_ptr<const vcs::ReviewContext>;

struct AnalysisSettings {
  fs::path root;                                 // canonical repository root
  std::optional<std::string> baseline_revision;  // the editor's baseline, when it named one
  std::optional<std::string> merge_base;         // what files are compared with; absent without HEAD
  ReviewContextPtr context;

  friend bool operator==(const AnalysisSettings&, const AnalysisSettings&) = default;
};

// ---------------------------------------------------------------------------------------------
// The git-aware watcher as the workspace uses it: exactly these operations, so tests can put a
// fake in its place.

using WatchEvent = watch::git_watch::WatchEvent;
using WatchCallback = std::function<void(std::vector<WatchEvent>)>;

class GitWatcher {
 public:
  virtual ~GitWatcher() = default;
  virtual const fs::path& repo_root() const = 0;
  virtual const WatchCallback& callback() const = 0;
  virtual const std::vector<fs::path>& exact_files() const = 0;
  // Replaces the watch roots; true when the normalised roots changed. Throws once stopped.
  virtual bool set_watches(const std::vector<fs::path>& roots) = 0;
  // The installed roots; throws once stopped.
  virtual std::vector<fs::path> watches() const = 0;
  // The roots last installed, also after a stop.
  virtual std::optional<std::vector<fs::path>> last_watches() const = 0;
  virtual bool stopped() const = 0;
  // Idempotent.
  virtual void stop() = 0;
};

using GitWatcherPtr = std::shared_ptr<GitWatcher>;

// Creates the watcher of a canonical repository root; throws when the root is not a directory.
using WatcherFactory =
    std::function<GitWatcherPtr(const fs::path& repo_root, WatchCallback callback, std::vector<fs::path> exact_files)>;

struct WatchSession {
  GitWatcherPtr git_watcher;
  // Repository-relative paths ("/"-joined) of the scorable files that differ from the merge-base.
  std::set<std::string> inventory;
  // Epoch milliseconds of the recent re-creations of a stopped watcher.
  std::vector<std::int64_t> recovery_timestamps;

  friend bool operator==(const WatchSession&, const WatchSession&) = default;
};

struct RepositoryState {
  AnalysisSettings analysis_settings;
  std::optional<WatchSession> watch_session;
  std::optional<std::int64_t> generation;  // absent reads as 0

  friend bool operator==(const RepositoryState&, const RepositoryState&) = default;
};

RepositoryState repository_state(AnalysisSettings settings);
const AnalysisSettings& analysis_settings(const RepositoryState& state);
const WatchSession* watch_session(const RepositoryState& state);
RepositoryState with_watch_session(RepositoryState state, WatchSession session);
std::int64_t generation(const RepositoryState& state);
RepositoryState with_next_generation(RepositoryState state);
// The settings with `merge_base` replaced by `revision` when one is given; root, context and
// baseline revision stay as they were.
AnalysisSettings with_effective_revision(AnalysisSettings settings, const std::optional<std::string>& revision);

// ---------------------------------------------------------------------------------------------
// Tasks of the work queue.

inline constexpr const char* kFileReview = "file-review";
inline constexpr const char* kPreloadMergebaseContent = "preload-mergebase-content";

// Lower runs first: the merge-base preload before any review, a review of editor content before
// a review from disk.
inline constexpr int kPreloadPriority = -1;
inline constexpr int kEditorContentPriority = 1;
inline constexpr int kDiskReviewPriority = 3;

struct Task {
  std::string type;
  int priority = 0;
  fs::path repo_root;
  // Only on tasks queued from watcher batches: the repository generation they were queued for.
  std::optional<std::int64_t> generation;
  // Set by the work queue on acceptance; breaks ties between equal priorities.
  std::optional<std::int64_t> enqueue_sequence;

  // Both kinds: settings fixed at queue time for a repository that is not watched; absent means
  // "the repository's current settings when the task runs".
  std::optional<AnalysisSettings> analysis_settings;
  // The commit the editor's baseline revision named when the task was queued, in place of the
  // merge base of the settings it runs with (of a watch that compares with another).
  std::optional<std::string> baseline_revision;
  // Why the repository's settings could not be built when the task was queued: the review
  // answers with it.
  std::optional<std::string> settings_failure;

  // file-review
  std::optional<std::string> rel_path;
  // Present (possibly holding null) exactly when the editor sent the buffer content.
  std::optional<std::optional<std::string>> content;
  std::optional<nlohmann::ordered_json> id;

  // preload-mergebase-content
  std::optional<std::vector<std::string>> rel_paths;

  friend bool operator==(const Task&, const Task&) = default;
};

struct PreloadInput {
  fs::path repo_root;
  std::vector<std::string> rel_paths;
  std::optional<AnalysisSettings> analysis_settings;
  std::optional<std::string> baseline_revision;
  std::optional<std::int64_t> generation;
};

struct FileReviewInput {
  fs::path repo_root;
  std::optional<std::string> rel_path;
  std::optional<AnalysisSettings> analysis_settings;
  std::optional<std::string> baseline_revision;
  std::optional<std::int64_t> generation;
  std::optional<std::optional<std::string>> content;
  // A JSON null counts as no identifier.
  std::optional<nlohmann::ordered_json> id;
  std::optional<std::string> settings_failure;
};

Task preload_task(const PreloadInput& input);
Task file_review_task(const FileReviewInput& input);

// ---------------------------------------------------------------------------------------------
// The repository map. Updates of one root are serialised (a per-key hold); updates of different
// roots run in parallel. An update function must not touch the map itself. Presence tests,
// look-ups and snapshots never wait for an update in progress: they see the last stored state.

class RepositoryMap {
 public:
  using State = std::optional<RepositoryState>;
  using Update = std::function<State(const fs::path& root, const State& current)>;

  RepositoryMap() = default;
  RepositoryMap(const RepositoryMap&) = delete;
  RepositoryMap& operator=(const RepositoryMap&) = delete;

  // Runs `update` while the key is held; a returned state is stored, nothing removes the entry.
  State compute(const fs::path& root, const Update& update);
  // As compute, but only when the key has an entry (after any update in progress of that key
  // has finished); otherwise `update` does not run and nothing is returned.
  State compute_if_present(const fs::path& root, const Update& update);
  // Takes the entry out; the state it held.
  State remove(const fs::path& root);
  // Takes the entry out only while it still holds a state equal to `expected`.
  bool remove_if_equal(const fs::path& root, const RepositoryState& expected);

  bool contains(const fs::path& root) const;
  State get(const fs::path& root) const;
  // The stored state's generation (0 when unset), nothing when absent; never waits.
  std::optional<std::int64_t> generation_of(const fs::path& root) const;
  // The stored state once any update of the key in progress has finished.
  State get_after_update(const fs::path& root);
  std::vector<std::pair<fs::path, RepositoryState>> snapshot() const;

 private:
  struct Slot {
    std::mutex hold;  // held for the whole of one update of the key
    bool dead = false;  // erased from the map; a waiter must look the key up again
  };
  struct Entry {
    std::shared_ptr<Slot> slot;
    std::shared_ptr<const RepositoryState> value;  // published under `mutex_`
  };
  struct PathHash {
    std::size_t operator()(const fs::path& p) const { return fs::hash_value(p); }
  };

  // The slot of `root`, held; created when `create` (else null when absent).
  std::pair<std::shared_ptr<Slot>, std::unique_lock<std::mutex>> hold(const fs::path& root, bool create);
  State current(const fs::path& root) const;
  void store(const fs::path& root, const State& state);

  mutable std::mutex mutex_;  // guards `entries_` only, never held while an update runs
  std::unordered_map<fs::path, Entry, PathHash> entries_;
};

// The repository's state, or nothing when the root is not watched; waits for an update of the
// root in progress and returns its outcome.
std::optional<RepositoryState> for_watched_repo(RepositoryMap& repos, const fs::path& root);
// Whether the map has an entry for the root; never waits.
bool repo_watched(const RepositoryMap& repos, const fs::path& root);

}  // namespace veltarion::devtools::ide::workspace::model
