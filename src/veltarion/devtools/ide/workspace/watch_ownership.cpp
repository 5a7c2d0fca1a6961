/*
 * Keeps one watched state per repository root in a map, where an entry's value is optional and
 * returning nothing from an update removes the entry. init_watch builds, refreshes or replaces a
 * state inside the map's per-key update, and recover_watch rebuilds one whose watcher has stopped;
 * both rest on new_watch, which resolves settings, creates the watcher, sets its roots and scans
 * the inventory, in that order. A state reaches its watcher through its watch session, which also
 * holds the recovery timestamps that limit rebuilding. A failed build or refresh stops the watcher
 * it was working with before the error travels on, so no watcher keeps running for an entry that
 * is about to vanish.
 */
#include "veltarion/devtools/ide/workspace/watch_ownership.hpp"

#include <algorithm>
#include <chrono>
#include <exception>

#include <spdlog/spdlog.h>

#include "veltarion/devtools/ide/watch/git_watch.hpp"
#include "veltarion/devtools/ide/workspace/inventory.hpp"
#include "veltarion/devtools/ide/workspace/meta_data.hpp"

namespace veltarion::devtools::ide::workspace::watch_ownership {

namespace git_watch = watch::git_watch;
using model::RepositoryMap;
using model::RepositoryState;

namespace {

// The watcher of the tree seen through the workspace's interface.
class TreeGitWatcher final : public model::GitWatcher {
 public:
  explicit TreeGitWatcher(git_watch::GitWatcherPtr watcher) : watcher_(std::move(watcher)) {}
  const fs::path& repo_root() const override { return watcher_->repo_root; }
  const model::WatchCallback& callback() const override { return watcher_->callback; }
  const std::vector<fs::path>& exact_files() const override { return watcher_->exact_files; }
  bool set_watches(const std::vector<fs::path>& roots) override { return git_watch::set_watches(*watcher_, roots); }
  std::vector<fs::path> watches() const override { return git_watch::watches(*watcher_); }
  std::optional<std::vector<fs::path>> last_watches() const override { return git_watch::last_watches(watcher_.get()); }
  bool stopped() const override { return git_watch::is_stopped(watcher_.get()); }
  void stop() override { git_watch::stop(*watcher_); }

 private:
  git_watch::GitWatcherPtr watcher_;
};

// Milliseconds, to match kRecoveryWindowMs.
std::int64_t wall_clock_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Null for a null state or one without a session, so stopped_session and stop_session need no
// checks of their own.
model::GitWatcherPtr watcher_of(const RepositoryState* state) {
  if (!state || !state->watch_session) return nullptr;
  return state->watch_session->git_watcher;
}

// Needs a state with a live watcher. That watcher is kept, along with the callback and exact files
// it was created with; the settings, generation, roots and inventory are renewed.
RepositoryState refresh_watch(const WatchServices& services, const fs::path& root, const RepositoryState& state,
                              const WatchOptions& options) {
  model::GitWatcherPtr watcher = watcher_of(&state);
  try {
    RepositoryState next = state;
    next.analysis_settings = services.analysis_settings(root, options.baseline_revision);
    next = model::with_next_generation(std::move(next));
    watcher->set_watches(options.watch_roots);
    return inventory::with_scanned_inventory(std::move(next));
  } catch (...) {
    // The caller drops the entry on failure, and after that nobody could reach this watcher
    // through the map to stop it.
    stop_session(&state);
    throw;
  }
}

// The generation continues from the old state, while the recovery history starts empty: a request
// from the editor gives the repository its full number of recoveries again.
RepositoryState replace_stopped_watch(const WatchServices& services, const fs::path& root, const RepositoryState& state,
                                      const model::WatchCallback& handler, const WatchOptions& options) {
  RepositoryState next = new_watch(services, root, handler, options);
  next.generation = model::generation(state) + 1;
  return next;
}

// Rebuilds from what the dead watcher still knows: its callback, exact files and last roots, or no
// roots when it recorded none. Unlike a replacement, it carries the recent recovery timestamps
// over and adds this one; without that the limit would never be reached.
RepositoryState recreate_watch(const WatchServices& services, const fs::path& root, const RepositoryState& state,
                               std::int64_t now) {
  model::GitWatcherPtr dead = watcher_of(&state);
  WatchOptions options{state.analysis_settings.baseline_revision, dead->last_watches().value_or(std::vector<fs::path>{}),
                       dead->exact_files()};
  RepositoryState next = new_watch(services, root, dead->callback(), options);
  next.generation = model::generation(state) + 1;
  auto timestamps = recent_recovery_timestamps(state, now);
  timestamps.push_back(now);
  next.watch_session->recovery_timestamps = std::move(timestamps);
  return next;
}

// Fills the outcome with the state being given up and returns nothing, which takes the entry out
// of the map.
RepositoryMap::State abandon_watch(const fs::path& root, const RepositoryState& state,
                                   std::optional<RecoveryOutcome>& outcome, const char* reason) {
  spdlog::error("{} {} after {} attempts", reason, root.string(), kRecoveryLimit);
  outcome = RecoveryOutcome{RecoveryStatus::abandoned, state};
  return std::nullopt;
}

RepositoryMap::State recover_present_watch(const WatchServices& services, const fs::path& root,
                                           const RepositoryState& state, std::optional<RecoveryOutcome>& outcome) {
  std::int64_t now = services.now_ms();
  // A running watcher leaves both the entry and the outcome as they were, so recover_watch returns
  // nothing.
  if (!stopped_session(&state)) return state;
  if (recovery_exhausted(state, now)) return abandon_watch(root, state, outcome, "Git watcher recovery gave up for");
  try {
    RepositoryState next = recreate_watch(services, root, state, now);
    outcome = RecoveryOutcome{RecoveryStatus::recovered, next};
    return next;
  } catch (const std::exception& e) {
    spdlog::error("Failed to recover Git watch for {}: {}", root.string(), e.what());
  } catch (...) {
    spdlog::error("Failed to recover Git watch for {}", root.string());
  }
  // A single failed rebuild gives the repository up at once, whatever is left of the limit, since
  // the entry goes and its timestamps with it.
  outcome = RecoveryOutcome{RecoveryStatus::abandoned, state};
  return std::nullopt;
}

}  // namespace

model::GitWatcherPtr create_git_watcher(const fs::path& repo_root, model::WatchCallback callback,
                                        std::vector<fs::path> exact_files) {
  git_watch::Options options;
  options.exact_files = std::move(exact_files);
  return std::make_shared<TreeGitWatcher>(git_watch::create(repo_root, std::move(callback), std::move(options)));
}

WatchServices default_watch_services() {
  return WatchServices{create_git_watcher,
                       [](const fs::path& root, const std::optional<std::string>& baseline_revision) {
                         return meta_data::analysis_settings(root, baseline_revision);
                       },
                       wall_clock_ms, meta_data::resolved_revision};
}

bool stopped_session(const RepositoryState* state) {
  auto watcher = watcher_of(state);
  return watcher && watcher->stopped();
}

void stop_session(const RepositoryState* state) {
  if (auto watcher = watcher_of(state)) watcher->stop();
}

// The window includes its far end: with now at 100000, a timestamp of 40000 is kept and 39999 is
// dropped.
std::vector<std::int64_t> recent_recovery_timestamps(const RepositoryState& state, std::int64_t now) {
  std::vector<std::int64_t> out;
  if (!state.watch_session) return out;
  for (std::int64_t t : state.watch_session->recovery_timestamps) {
    if (now - t <= kRecoveryWindowMs) out.push_back(t);
  }
  return out;
}

// With recoveries at 0, 10000 and 20000, a watcher that dies at 60000 is given up, as all three
// still count; at 60001 the first has expired and one more rebuild is allowed.
bool recovery_exhausted(const RepositoryState& state, std::int64_t now) {
  return static_cast<int>(recent_recovery_timestamps(state, now).size()) >= kRecoveryLimit;
}

RepositoryState new_watch(const WatchServices& services, const fs::path& root, const model::WatchCallback& handler,
                          const WatchOptions& options) {
  // Settings are resolved before the watcher exists, so a failure here leaves nothing to stop.
  RepositoryState state = model::repository_state(services.analysis_settings(root, options.baseline_revision));
  model::GitWatcherPtr watcher = services.create_watcher(root, handler, options.exact_files);
  state = model::with_watch_session(std::move(state), model::WatchSession{watcher, {}, {}});
  try {
    watcher->set_watches(options.watch_roots);
    return inventory::with_scanned_inventory(std::move(state));
  } catch (...) {
    watcher->stop();
    throw;
  }
}

RepositoryState init_watch(RepositoryMap& storage, const WatchServices& services, const fs::path& root,
                           const model::WatchCallback& handler, const WatchOptions& options) {
  std::optional<RepositoryState> result;
  std::exception_ptr error;
  // The error is carried out in a variable and the update returns nothing, so the entry is removed
  // first and the caller sees the exception only once the key is released.
  storage.compute(root, [&](const fs::path&, const RepositoryMap::State& current) -> RepositoryMap::State {
    try {
      if (!current) {
        result = new_watch(services, root, handler, options);
      } else if (stopped_session(&*current)) {
        result = replace_stopped_watch(services, root, *current, handler, options);
      } else {
        result = refresh_watch(services, root, *current, options);
      }
      return result;
    } catch (...) {
      error = std::current_exception();
      return std::nullopt;
    }
  });
  if (error) std::rethrow_exception(error);
  // Without an error, one of the three branches has set the result.
  return *result;
}

std::optional<RecoveryOutcome> recover_watch(RepositoryMap& storage, const WatchServices& services,
                                             const fs::path& root) {
  std::optional<RecoveryOutcome> outcome;
  storage.compute_if_present(root, [&](const fs::path&, const RepositoryMap::State& state) {
    return recover_present_watch(services, root, *state, outcome);
  });
  return outcome;
}

// The state must have a watcher. With roots {/r/a} and watches {/r/a/x, /r/b}, only /r/b is kept.
// The remaining roots are read back from the watcher, not taken from the list passed to it.
RootRemoval remove_watch_roots(const RepositoryState& state, const std::vector<fs::path>& roots) {
  model::GitWatcherPtr watcher = watcher_of(&state);
  std::vector<fs::path> kept;
  for (const fs::path& current : watcher->watches()) {
    bool removed = std::any_of(roots.begin(), roots.end(),
                               [&](const fs::path& root) { return inventory::subpath(root, current); });
    if (!removed) kept.push_back(current);
  }
  RootRemoval out;
  out.roots_changed = watcher->set_watches(kept);
  out.remaining_roots = watcher->watches();
  return out;
}

void stop_watch(RepositoryMap& storage, const fs::path& root) {
  // Removing comes first: a stopped watcher still in the map would look to recover_watch like one
  // that died, and be rebuilt.
  auto removed = storage.remove(root);
  if (removed) stop_session(&*removed);
}

void stop_all(RepositoryMap& storage) {
  for (const auto& [root, state] : storage.snapshot()) {
    // An entry replaced since the snapshot is left alone, and its watcher keeps running.
    if (storage.remove_if_equal(root, state)) stop_session(&state);
  }
}

}  // namespace veltarion::devtools::ide::workspace::watch_ownership
