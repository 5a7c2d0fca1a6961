/*
 * Runs git with fixed global options and no input, and turns a non-zero exit into a user-facing
 * error. Per-thread slots let a scope replace the git runner, the repository root, the working
 * directory and the work-tree answer: the Scoped types fill them and the override functions read
 * them. Only git() uses the replaced runner here; git_raw and available() start the real program.
 */
#include "veltarion/devtools/vcs/git.hpp"

#include <cstdio>
#include <exception>

#include "veltarion/devtools/errors.hpp"
#include "veltarion/util/cancellation.hpp"

namespace veltarion::devtools::vcs {

namespace {

namespace proc = util::processes;

// Being per thread, a setting made on one thread is not seen by workers, which need their own.
thread_local std::optional<GitFn> t_git;
thread_local std::optional<std::string> t_repo_path;
thread_local std::optional<std::string> t_working_dir;
thread_local std::optional<bool> t_inside_work_tree;

// Null means no override. The pointer leads into the thread's slot, so it must not be kept beyond
// the scope that set it.
template <class T>
const T* get(const std::optional<T>& slot) {
  return slot ? &*slot : nullptr;
}

std::string first_line(const std::string& text) { return text.substr(0, text.find('\n')); }

}  // namespace

std::vector<std::string> git_command(const std::vector<std::string>& words) {
  // Global options must stand before the subcommand. `--no-optional-locks` keeps a mere status
  // from taking the index lock while another git works there.
  std::vector<std::string> line{"git", "--no-optional-locks", "-c", "diff.ignoreSubmodules=all"};
  line.insert(line.end(), words.begin(), words.end());
  return line;
}

proc::ProcessResult git_raw(const std::vector<std::string>& words) {
  proc::ShOptions options;
  options.in = proc::Pipe{};  // closed at once: git never waits for input
  options.out_enc = "utf-8";
  options.err_enc = "utf-8";
  return proc::safe_sh(options, git_command(words));
}

std::string git(const std::vector<std::string>& words) {
  // An override holding an empty function is passed over, since calling it would throw.
  if (const GitFn* replacement = git_override(); replacement && *replacement) return (*replacement)(words);
  auto result = git_raw(words);
  if (result.exit != 0) throw_at_user("git execution failed: " + first_line(result.err));
  return std::move(result.out);
}

bool available() {
  try {
    return git_raw({"help"}).exit == 0;
  } catch (const util::Interrupted&) {
    throw;
  } catch (const std::exception& e) {
    // Not started for want of memory: whether git is there is unknown, not "no".
    if (proc::refused_for_want_of_resources(e)) throw;
    std::printf("%s\n", e.what());
    std::fflush(stdout);
    return false;
  }
}

// `HEAD` and `a.c` give `HEAD:a.c`; an empty revision gives `:a.c`, the copy in the index.
std::vector<std::string> show_words(std::string_view rev, std::string_view path) {
  if (!rev.empty() && rev.front() == '-')
    throw_at_user("Invalid git revision \"" + std::string(rev) + "\": a revision cannot start with \"-\"");
  std::string ref(rev);
  ref += ':';
  ref += path;
  return {"show", "--end-of-options", std::move(ref)};
}

const GitFn* git_override() { return get(t_git); }
const std::string* repo_path_override() { return get(t_repo_path); }
const std::string* working_dir_override() { return get(t_working_dir); }
const bool* inside_work_tree_override() { return get(t_inside_work_tree); }

ScopedGit::ScopedGit(GitFn fn) : ScopedSetting(t_git, std::move(fn)) {}
ScopedRepoPath::ScopedRepoPath(std::string root) : ScopedSetting(t_repo_path, std::move(root)) {}
ScopedWorkingDir::ScopedWorkingDir(std::string dir) : ScopedSetting(t_working_dir, std::move(dir)) {}
ScopedInsideWorkTree::ScopedInsideWorkTree(bool inside) : ScopedSetting(t_inside_work_tree, inside) {}

}  // namespace veltarion::devtools::vcs
