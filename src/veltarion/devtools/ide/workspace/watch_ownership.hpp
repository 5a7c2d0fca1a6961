#pragma once

// The one owner of the workspace's git watchers: creates the watch of a repository, refreshes
// it when the editor asks again, replaces a stopped one, recovers a watcher that died on its own
// (at most three times a minute, then gives the repository up), narrows its roots and stops one
// repository or all of them. Every change of a repository's entry runs inside the repository
// map's per-key update; a failure inside an update is captured and raised after the key is let go.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "veltarion/devtools/ide/workspace/model.hpp"

namespace veltarion::devtools::ide::workspace::watch_ownership {

namespace fs = std::filesystem;

inline constexpr int kRecoveryLimit = 3;
inline constexpr std::int64_t kRecoveryWindowMs = 60000;

// Fresh analysis settings of a canonical root for an optional baseline revision (runs git).
using SettingsResolver =
    std::function<model::AnalysisSettings(const fs::path& root, const std::optional<std::string>& baseline_revision)>;

// The commit id a revision names in a canonical root now, or the revision itself when it names
// none (runs git).
using RevisionResolver = std::function<std::string(const fs::path& root, const std::string& revision)>;

// What the watches are built with; tests replace the watcher and the clock.
struct WatchServices {
  model::WatcherFactory create_watcher;
  SettingsResolver analysis_settings;
  std::function<std::int64_t()> now_ms;
  RevisionResolver resolve_revision;
};

// The git-aware watcher of the tree, the repository's settings resolved through git, the wall clock.
WatchServices default_watch_services();
model::GitWatcherPtr create_git_watcher(const fs::path& repo_root, model::WatchCallback callback,
                                        std::vector<fs::path> exact_files);

struct WatchOptions {
  std::optional<std::string> baseline_revision;
  std::vector<fs::path> watch_roots;
  std::vector<fs::path> exact_files;
};

enum class RecoveryStatus { recovered, abandoned };

struct RecoveryOutcome {
  RecoveryStatus status;
  // The stored state when recovered; the state just removed when abandoned.
  model::RepositoryState repository_state;
};

struct RootRemoval {
  bool roots_changed = false;
  std::vector<fs::path> remaining_roots;
};

// A complete watched state (settings, rooted watcher, scanned inventory); the map is untouched.
model::RepositoryState new_watch(const WatchServices& services, const fs::path& root,
                                 const model::WatchCallback& handler, const WatchOptions& options);
// Creates, refreshes or replaces the root's watch; the state now stored. On failure the root is
// left unwatched and the failure is raised.
model::RepositoryState init_watch(model::RepositoryMap& storage, const WatchServices& services, const fs::path& root,
                                  const model::WatchCallback& handler, const WatchOptions& options);
// Rebuilds a stopped watcher of a present root; nothing when absent or still running. Never raises.
std::optional<RecoveryOutcome> recover_watch(model::RepositoryMap& storage, const WatchServices& services,
                                             const fs::path& root);
// Takes the watch roots at or below any of `roots` off the state's watcher.
RootRemoval remove_watch_roots(const model::RepositoryState& state, const std::vector<fs::path>& roots);
// Removes the root's entry, then stops its watcher outside the key.
void stop_watch(model::RepositoryMap& storage, const fs::path& root);
// Stops every repository of a snapshot whose entry is still the one seen.
void stop_all(model::RepositoryMap& storage);

bool stopped_session(const model::RepositoryState* state);
void stop_session(const model::RepositoryState* state);
std::vector<std::int64_t> recent_recovery_timestamps(const model::RepositoryState& state, std::int64_t now);
bool recovery_exhausted(const model::RepositoryState& state, std::int64_t now);

}  // namespace veltarion::devtools::ide::workspace::watch_ownership
