#pragma once

// The git-aware watcher of one repository. It keeps one native watch over the requested content
// roots, the refs directory and single git metadata files, debounces the native events on its
// own event queue (thread "git-watch-events"), keeps only the changes git can see and hands the
// callback batches of `WatchEvent`s: changed files, a marker when branch metadata changed, or a
// rescan with its reasons whenever the watch may have missed something.

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "veltarion/devtools/ide/watch/eventq.hpp"
#include "veltarion/devtools/ide/workspace/gitignore.hpp"
#include "veltarion/devtools/ide/watch/ignore_checker.hpp"
#include "veltarion/devtools/ide/watch/native_watcher.hpp"
#include "veltarion/devtools/ide/watch/watch_paths.hpp"

namespace veltarion::devtools::ide::watch::git_watch {

namespace fs = std::filesystem;

// One event of a delivered batch. `type` is "changes" (with `files`), "metadata-changed",
// "rescan" (with `reasons`) or a passed-through native "overflow" (with `root`, `reasons` and
// possibly `exception`). Every event carries the watcher's `repo_root`.
struct WatchEvent {
  std::string type;
  fs::path repo_root;
  std::vector<fs::path> files;
  std::set<std::string> reasons;
  std::optional<fs::path> root;
  std::exception_ptr exception;
};

using Callback = std::function<void(std::vector<WatchEvent>)>;

// The identity of one start of a native watch, compared by address only.
using Origin = std::shared_ptr<const char>;

// A native event tagged with the native watch that produced it.
struct Entry {
  native_watcher::NativeEvent event;
  Origin origin;
};

struct Options {
  std::vector<fs::path> exact_files;
  // How the repository's ignore checker and the native back-end are made: by default one
  // long-running `git check-ignore` per repository; replaceable so tests can hand in their
  // own checker and a failing back-end.
  StartChecker start_checker = workspace::gitignore::start_checker;
  native_watcher::WatcherFactory watcher_factory = native_watcher::make_inotify_watcher;
};

inline constexpr const char* kEventsThreadName = "git-watch-events";
// Consecutive native watch starts whose registration fails before the watcher gives up.
inline constexpr int kMaxFailedStarts = 3;

struct InstalledWatch {
  native_watcher::NativeWatch watch;
  Origin origin;
};

struct RuntimeState {
  std::vector<fs::path> watch_roots;
  std::optional<InstalledWatch> native_watcher;
  bool stopped = false;
};

class GitWatcher {
 public:
  const fs::path repo_root;
  const Callback callback;
  const watch_paths::MetadataMap git_metadata;
  const std::vector<fs::path> exact_files;
  const IgnoreCheckerPtr checker;
  const std::shared_ptr<eventq::EventQueue<Entry>> event_processor;

  GitWatcher(fs::path root, Callback cb, watch_paths::MetadataMap metadata, std::vector<fs::path> exact,
             IgnoreCheckerPtr checker, std::shared_ptr<eventq::EventQueue<Entry>> queue,
             native_watcher::WatcherFactory factory);

 private:
  friend struct Access;
  native_watcher::WatcherFactory watcher_factory_;
  mutable std::mutex lock_;
  RuntimeState runtime_;
  int failed_starts_ = 0;
};

using GitWatcherPtr = std::shared_ptr<GitWatcher>;

GitWatcherPtr create(const fs::path& repo_root, Callback callback, Options options = {});
// Replaces the watch roots; true when the normalised roots changed.
bool set_watches(GitWatcher& watcher, const std::vector<fs::path>& roots);
std::vector<fs::path> watches(const GitWatcher& watcher);
std::optional<std::vector<fs::path>> last_watches(const GitWatcher* watcher);
bool is_stopped(const GitWatcher* watcher);
void stop(GitWatcher& watcher);

// The batch handler of the watcher's event queue.
void process_native_events(GitWatcher& watcher, std::vector<Entry> entries);

// Path rules of the filtering, exposed for tests.
bool git_metadata_path(const watch_paths::MetadataMap& metadata, const fs::path& path);
bool analysis_metadata_path(const watch_paths::MetadataMap& metadata, const fs::path& path);

}  // namespace veltarion::devtools::ide::watch::git_watch
