#pragma once

// The git ignore checker of one watched repository: one long-running `git check-ignore` child
// that answers path after path over its standard input and output, and a bounded cache of the
// verdicts. The watcher asks it which changed paths git does not ignore.
//
// Two locks, taken in this order when both are held: the query lock serialises all use of the
// child's pipes (and keeps one query's cache reads, exchange and cache writes together); the
// lifecycle lock guards starting, replacing and ending the child. Stopping takes only the
// lifecycle lock, so it can end a child that a query is blocked on; that query then fails.

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "veltarion/cache/core.hpp"
#include "veltarion/devtools/ide/watch/ignore_checker.hpp"

namespace veltarion::devtools::ide::workspace::gitignore {

namespace fs = std::filesystem;

// The longest wait for the answers of one whole batch of paths.
inline constexpr std::chrono::milliseconds kQueryTimeout{5000};
// The longest wait for an ended child to exit.
inline constexpr std::chrono::seconds kShutdownTimeout{2};
// The most verdicts the cache keeps.
inline constexpr std::size_t kVisibilityCacheSize = 15000;

inline constexpr const char* kStoppedMessage = "Git ignore checker is stopped";
inline constexpr const char* kExitedMessage = "Git ignore checker exited";
inline constexpr const char* kTimedOutMessage = "Git ignore checker timed out";

// One running `git check-ignore --stdin -z --verbose --non-matching` child.
class CheckIgnoreProcess;
using CheckIgnoreProcessPtr = std::shared_ptr<CheckIgnoreProcess>;

class IgnoreChecker : public watch::IgnoreChecker {
 public:
  // Starts the child at once; a child that cannot be started raises the start error.
  explicit IgnoreChecker(fs::path repo_root);
  // Ends the child as a stop does, so a checker dropped without a stop leaves no process.
  ~IgnoreChecker() override;
  IgnoreChecker(const IgnoreChecker&) = delete;
  IgnoreChecker& operator=(const IgnoreChecker&) = delete;

  const fs::path& repo_root() const { return repo_root_; }

  // The given paths (relative to the root, "/"-separated) that git does not ignore, in input
  // order with duplicates kept. Only cache misses reach git, each distinct path once. An empty
  // list touches nothing, not even on a stopped checker. A failure stores no verdict.
  std::vector<std::string> non_ignored_paths(const std::vector<std::string>& paths) override;
  bool non_ignored_path(const std::string& path) override;
  // Clears the cache and ends the child; the next query starts a fresh one. On a stopped
  // checker it clears the cache and then raises "Git ignore checker is stopped".
  void reset() override;
  void stop() override { stop_checker(); }
  // Clears the cache, marks the checker stopped for good and ends its child: true when the
  // child exited in time, false when it did not, nothing when there was no child.
  std::optional<bool> stop_checker();

  // The process id of the current child, or nothing when the checker has none (tests).
  std::optional<pid_t> process_id() const;

 private:
  CheckIgnoreProcessPtr current_process();
  // The verdict (true = visible) of each distinct path.
  std::vector<std::pair<std::string, bool>> query_paths(const std::vector<std::string>& paths);
  [[noreturn]] void invalidate_and_throw(const CheckIgnoreProcessPtr& process, std::exception_ptr error);
  void invalidate_process(const CheckIgnoreProcessPtr& process);
  CheckIgnoreProcessPtr detach_process(const CheckIgnoreProcessPtr& process);
  cache::EntryKey cache_key(const std::string& path) const;
  void clear_cache();

  const fs::path repo_root_;
  const cache::CachePtr visibility_;
  std::mutex query_lock_;
  mutable std::mutex lifecycle_lock_;
  // Guarded by lifecycle_lock_.
  bool stopped_ = false;
  CheckIgnoreProcessPtr process_;
};

// A checker for the repository with its child already started (the watcher's default way of
// making its checker).
std::shared_ptr<IgnoreChecker> start_checker(const fs::path& repo_root);

}  // namespace veltarion::devtools::ide::workspace::gitignore
