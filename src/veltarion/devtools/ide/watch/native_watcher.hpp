#pragma once

// One native watch over a repository's content roots, its refs directory and single git metadata
// files. A recursive directory watcher (a platform back-end behind `DirectoryWatcher`) reports
// changes on a thread of its own; the watch turns them into `NativeEvent` records for the
// caller's submit function and returns a handle whose stop function ends it.

#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "veltarion/devtools/ide/watch/ignore_checker.hpp"
#include "veltarion/devtools/ide/watch/watch_paths.hpp"

namespace veltarion::devtools::ide::watch::native_watcher {

namespace fs = std::filesystem;

// A record the native watch submits: `changes` with exactly one canonical path in `files`, or
// `overflow` with `root` and `reasons` {"watcher-overflow"} or {"watcher-error"} plus `exception`.
struct NativeEvent {
  std::string type;
  std::vector<fs::path> files;
  std::optional<fs::path> root;
  std::set<std::string> reasons;
  std::exception_ptr exception;
};

// What the recursive directory watcher reports.
enum class EventKind { create, modify, remove, overflow };
struct DirectoryEvent {
  EventKind kind;
  fs::path path;                  // absolute, as the watcher saw it; empty for an overflow
  std::optional<fs::path> root;   // the watched directory it came from, when known
};
struct ChangeListener {
  std::function<void(const DirectoryEvent&)> on_event;
  // A failure while one event was processed; watching goes on.
  std::function<void(std::exception_ptr)> on_failure;
};
using Visitor = std::function<void(const fs::path& dir, const watch_paths::PathCallback& on_directory,
                                   const watch_paths::PathCallback& on_file)>;

// A recursive directory watcher over an ordered list of directories.
class DirectoryWatcher {
 public:
  virtual ~DirectoryWatcher() = default;
  // Registers every directory, walking each with the visitor on the calling thread, then runs
  // the event loop on its own thread. `finished` is called once when the loop ends, with its
  // failure or null; when registering fails it is called at once, on the calling thread.
  virtual void watch_async(std::function<void(std::exception_ptr)> finished) = 0;
  // Ends the event loop and releases the operating system's watches. Safe to repeat.
  virtual void close() = 0;
};
using WatcherFactory = std::function<std::shared_ptr<DirectoryWatcher>(
    std::vector<fs::path> directories, ChangeListener listener, Visitor visitor)>;

// The Linux back-end (inotify): recursive by walking; a directory that appears is walked and the
// files already in it are reported as created; a rename into or out of a directory is a change;
// a queue overflow is an overflow event; running out of watches fails the registration.
std::shared_ptr<DirectoryWatcher> make_inotify_watcher(std::vector<fs::path> directories, ChangeListener listener,
                                                      Visitor visitor);

inline constexpr const char* kLoopThreadName = "vx-ide-watch-loop";

struct StartRequest {
  fs::path repo_root;
  std::vector<fs::path> watch_roots;
  watch_paths::MetadataMap git_metadata;
  std::vector<fs::path> exact_files;
  IgnoreCheckerPtr checker;
  std::function<void(NativeEvent)> submit;
};

struct NativeWatch {
  std::function<void()> stop;  // only the first call has an effect
  watch_paths::PrunedDirectoriesPtr pruned_directories;
  std::vector<fs::path> watch_directories;
  // True when registering the directories failed; the watch then reported a watcher error.
  bool registration_failed = false;
};

NativeWatch start(const StartRequest& request, const WatcherFactory& factory = make_inotify_watcher);
void stop(const std::optional<NativeWatch>& watch);

}  // namespace veltarion::devtools::ide::watch::native_watcher
