#pragma once

// Starting git as a child process, coordinated per repository. Commands on one repository run
// concurrently under shared admission of the repository's fair admission lock; only the repair
// of a stale git lock file and the retry after a concurrent ref update take exclusive
// admission, once every other command on the repository has ended. Admission is keyed by the
// repository's shared git directory, so all worktrees of one repository share one lock.
//
// Git runs with an argument vector, never through a shell; the calling thread waits for it.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tidemark/mining/fair_rw_lock.hpp"
#include "veltarion/util/processes.hpp"

namespace tidemark::mining::git_command {

namespace fs = std::filesystem;
using ProcessResult = veltarion::util::processes::ProcessResult;
using ShOptions = veltarion::util::processes::ShOptions;
using Env = std::map<std::string, std::string>;

struct Command {
  std::string git_cmd = "git";
  std::vector<std::string> args;  // the git arguments, subcommand first
  // How the process runner starts git: working directory (which also names the repository),
  // standard input, output encoding and variables that win over `env`.
  ShOptions options;
  Env env;  // the defaults for this command's environment
};

// The operation that starts git. Overridable for the extent of one call on the calling thread.
using Executor = std::function<ProcessResult(const Command&)>;

class ExecutorScope {
 public:
  explicit ExecutorScope(Executor executor);
  ~ExecutorScope();
  ExecutorScope(const ExecutorScope&) = delete;
  ExecutorScope& operator=(const ExecutorScope&) = delete;

 private:
  Executor previous_;
};

// Runs a repository-bound command under shared admission, with stale-lock recovery and the
// ref-race retry. Clone commands and commands without a working directory run directly.
ProcessResult run(const Command& command);
// Starts git at once: no admission, no recovery. For read-only commands that never create
// git lock files (`git config --get`), so they never wait behind a repair.
ProcessResult run_unlocked(const Command& command);
// The current executor.
ProcessResult execute_git_command(const Command& command);
// The executor this thread's scope installed (empty: the default), for work the thread hands to
// another that must run its git commands the same way.
Executor this_threads_executor();
// The default executor: the options' variables laid over `env`, then the process runner.
ProcessResult execute_git_command_default(const Command& command);

struct RepositoryContext {
  fs::path repo;                   // canonical working directory
  fs::path admission_key;          // names the repository's shared state
  std::vector<fs::path> git_dirs;  // git directory and common git directory, no repeats
  bool operator==(const RepositoryContext&) const = default;
};

bool clone_command(const std::vector<std::string>& args);
// The canonical working directory of the command, or nothing.
std::optional<fs::path> repository_directory(const Command& command);
// The git directory of a standard repository, a linked worktree (or submodule work tree) or a
// bare repository; nothing for a folder in none of these layouts.
std::optional<fs::path> git_directory(const fs::path& repo);
fs::path common_git_directory(const fs::path& git_dir);
fs::path admission_key(const fs::path& repo, const std::optional<fs::path>& common_dir);
RepositoryContext repository_context(const fs::path& repo);

// The one admission lock per key while any command refers to it.
std::shared_ptr<FairRwLock> admission_lock(const fs::path& key);

// ---- recovery after a git failure -----------------------------------------------------------

// A non-zero exit whose error text says "file exists" (any case).
bool lock_error(const ProcessResult& result);
// The lock path git reported: the first quoted path ending in ".lock", else a configuration
// file it could not lock followed by ".lock"; nothing for other failures.
std::optional<std::string> lock_failure_path(const ProcessResult& result);
// Where the reported path may lie: a relative path inside each git directory, an absolute one
// as it is; only canonical paths inside a git directory, without repeats.
std::vector<fs::path> candidate_lock_paths(const std::vector<fs::path>& git_dirs, const std::string& path);
// Compares whole path components.
bool path_inside_directory(const fs::path& path, const fs::path& directory);
bool recoverable_lock_failure(const RepositoryContext& context, const ProcessResult& result);
// The one existing candidate, or nothing when there is none or more than one.
std::optional<fs::path> reported_lock_file(const RepositoryContext& context, const ProcessResult& result);
// Deletes the lock file (already gone is fine), logging why; false when deletion failed.
bool remove_stale_lock(const fs::path& lock_file, const Command& command, const ProcessResult& result);
ProcessResult retry_after_lock_failure(FairRwLock& lock, const RepositoryContext& context, const Command& command);
bool concurrent_ref_update(const ProcessResult& result);
ProcessResult retry_after_concurrent_ref_update(FairRwLock& lock, const Command& command);

// ---- text for logs -------------------------------------------------------------------------

// The user information of every URL in `text` (any scheme) replaced by "***".
std::string mask_urls_in_text(const std::string& text);
// The arguments with credentials masked, shown as "(a b c)".
std::string masked_args(const std::vector<std::string>& args);

}  // namespace tidemark::mining::git_command
