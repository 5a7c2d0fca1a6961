#pragma once

// The thin git wrapper of the review layer: every command line starts with the same leading
// options, runs without a shell in the process's working directory with standard input closed,
// and a failing git becomes a user-facing error naming git's first error line. It takes no
// lock and leaves the environment as it is (the mining layer has its own runner for that).
//
// Four settings can replace git or its answers for the extent of one call on one thread
// (`ScopedGit`, `ScopedRepoPath`, `ScopedWorkingDir`, `ScopedInsideWorkTree`); all are unset
// by default.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "veltarion/util/processes.hpp"

namespace veltarion::devtools::vcs {

// "git" "--no-optional-locks" "-c" "diff.ignoreSubmodules=all", then `words` unchanged.
std::vector<std::string> git_command(const std::vector<std::string>& words);

// Runs the command line of `words` and returns what it did, without testing the exit code.
// Throws std::system_error when git cannot be started.
util::processes::ProcessResult git_raw(const std::vector<std::string>& words);

// Git's standard output exactly as written. A non-zero exit raises the user-facing error
// "git execution failed: " + the first line of git's error text; a git that cannot be started
// raises std::system_error (not user-facing). With `ScopedGit` in force its function answers.
std::string git(const std::vector<std::string>& words);

// Whether git can be run ("help" exits with 0). Never raises: a start failure is printed as
// one line on standard output and answered with false. Ignores `ScopedGit`.
bool available();

// The words that read `path` at revision `rev`: "show", "--end-of-options", "<rev>:<path>".
// A revision starting with "-" would be read by git as an option (such as --output=<file>,
// which writes a file), so it is refused with a user-facing error.
std::vector<std::string> show_words(std::string_view rev, std::string_view path);

// ---- settings for the extent of one call ----

using GitFn = std::function<std::string(const std::vector<std::string>& words)>;

const GitFn* git_override();
const std::string* repo_path_override();
const std::string* working_dir_override();
const bool* inside_work_tree_override();

template <class T>
class ScopedSetting {
 public:
  ScopedSetting(std::optional<T>& slot, T value) : slot_(slot), previous_(std::move(slot)) { slot_ = std::move(value); }
  ~ScopedSetting() { slot_ = std::move(previous_); }
  ScopedSetting(const ScopedSetting&) = delete;
  ScopedSetting& operator=(const ScopedSetting&) = delete;

 private:
  std::optional<T>& slot_;
  std::optional<T> previous_;
};

class ScopedGit : ScopedSetting<GitFn> {
 public:
  explicit ScopedGit(GitFn fn);
};
class ScopedRepoPath : ScopedSetting<std::string> {
 public:
  explicit ScopedRepoPath(std::string root);
};
class ScopedWorkingDir : ScopedSetting<std::string> {
 public:
  explicit ScopedWorkingDir(std::string dir);
};
class ScopedInsideWorkTree : ScopedSetting<bool> {
 public:
  explicit ScopedInsideWorkTree(bool inside);
};

}  // namespace veltarion::devtools::vcs
