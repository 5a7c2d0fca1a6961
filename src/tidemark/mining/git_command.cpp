/*
 * Runs git commands under a lock per repository and repeats those that failed on a lock file or on
 * a ref that moved meanwhile. run derives the repository's context from the command's folder,
 * executes under shared admission, and hands a recognised failure to a retry under exclusive
 * admission. Both paths execute through execute_git_command, where an executor installed for the
 * thread can take the place of the real process. Commands and git's error text are masked before
 * they go to the log.
 */
#include "tidemark/mining/git_command.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <system_error>

#include <spdlog/spdlog.h>

#include "veltarion/url/url_utils.hpp"
#include "veltarion/util/concurrent.hpp"
#include "veltarion/util/log.hpp"
#include "veltarion/util/path.hpp"
#include "veltarion/util/regex.hpp"
#include "veltarion/util/value.hpp"

namespace tidemark::mining::git_command {

namespace path = veltarion::util::path;
namespace processes = veltarion::util::processes;
using veltarion::util::Regex;
using veltarion::util::RegexOptions;

namespace {

// A replacement is seen only by the thread that installed it, not by threads started while it is
// in place.
thread_local Executor current_executor;  // empty: the default

// Binary mode leaves line ends as they are in the file, so callers have to deal with a carriage
// return or a final newline.
std::string read_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::system_error(errno, std::generic_category(), "Cannot read " + file.string());
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string trim(std::string_view s) {
  const auto ws = " \t\r\n\f\v";
  const auto b = s.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  return std::string(s.substr(b, s.find_last_not_of(ws) - b + 1));
}

// The value of the first line that starts with "gitdir: ", up to its line end.
std::optional<fs::path> git_directory_from_file(const fs::path& repo, const fs::path& git_file) {
  const std::string text = read_text(git_file);
  constexpr std::string_view tag = "gitdir: ";
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The strict comparison skips a tag without a value, which would otherwise resolve to a path
    // made from nothing.
    if (line.size() > tag.size() && line.substr(0, tag.size()) == tag) {
      // The path may be relative, as in "gitdir: ../main/.git/worktrees/x", and is then resolved
      // against the repository folder, not the process's working directory.
      return path::canonical_path_relative_to(repo, fs::path(std::string(line.substr(tag.size()))));
    }
    start = end + 1;
  }
  return std::nullopt;
}

// A bare repository keeps at its top level what others keep inside ".git".
bool bare_repository(const fs::path& repo) {
  return path::is_regular_file(repo / "HEAD") && path::is_directory(repo / "objects");
}

RegexOptions ignoring_case() {
  RegexOptions o;
  o.case_insensitive = true;
  return o;
}

const Regex& lock_error_pattern() {
  static const Regex re("file exists", ignoring_case());
  return re;
}
// Captures the quoted path, for example /r/.git/index.lock from "Unable to create
// '/r/.git/index.lock': File exists".
const Regex& git_lock_path_pattern() {
  static const Regex re(R"re(['"]([^'"\r\n]+\.lock)['"])re");
  return re;
}
// This message names the config file and not its lock, so lock_failure_path appends ".lock" to the
// captured text.
const Regex& git_config_lock_pattern() {
  static const Regex re("could not lock config file (.+): File exists", ignoring_case());
  return re;
}
// Git found the ref at another value than the one it had read before. There is no leftover file to
// delete here, so repeating the command is enough.
const Regex& concurrent_ref_update_pattern() {
  static const Regex re("cannot lock ref '[^']+': is at [0-9a-f]+ but expected [0-9a-f]+");
  return re;
}

std::string format_instant(const std::optional<std::chrono::system_clock::time_point>& t) {
  if (!t) return "nil";
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t->time_since_epoch()).count();
  return std::to_string(ms) + "ms";
}

// Lists other processes too, whose arguments may contain URLs with credentials, so arguments and
// command line are both masked.
std::string running_git_processes() {
  std::ostringstream out;
  out << '[';
  bool first = true;
  for (const auto& p : processes::filter_processes_by_command("git")) {
    if (!first) out << ", ";
    first = false;
    out << "{:command " << p.command << ", :arguments " << masked_args(p.arguments) << ", :command-line "
        << mask_urls_in_text(p.command_line) << ", :start-instant " << format_instant(p.start_instant)
        << ", :total-cpu-duration "
        << (p.total_cpu_duration ? std::to_string(p.total_cpu_duration->count()) + "ns" : std::string("nil"))
        << ", :user " << p.user << '}';
  }
  out << ']';
  return out.str();
}

}  // namespace

// ---- executor ------------------------------------------------------------------------------

ExecutorScope::ExecutorScope(Executor executor) : previous_(std::move(current_executor)) {
  // The previous executor has already been moved into previous_ by the initialiser, so this
  // assignment does not lose it.
  current_executor = std::move(executor);
}
// Nested scopes have to end in reverse order and on the thread that created them; otherwise the
// wrong executor is put back.
ExecutorScope::~ExecutorScope() { current_executor = std::move(previous_); }

Executor this_threads_executor() { return current_executor; }

ProcessResult execute_git_command(const Command& command) {
  if (current_executor) return current_executor(command);
  return execute_git_command_default(command);
}

ProcessResult execute_git_command_default(const Command& command) {
  ShOptions options = command.options;
  Env env = command.env;
  // Applied second, so for a variable set in both places the value in the options wins over the
  // one in command.env.
  for (const auto& [k, v] : command.options.env) env[k] = v;
  options.env = std::move(env);
  std::vector<std::string> words;
  words.reserve(command.args.size() + 1);
  words.push_back(command.git_cmd);
  words.insert(words.end(), command.args.begin(), command.args.end());
  return processes::safe_sh(options, words);
}

// ---- repository identity ---------------------------------------------------------------------

bool clone_command(const std::vector<std::string>& args) { return !args.empty() && args.front() == "clone"; }

// Without a folder there is no repository to lock, and run then executes the command directly.
std::optional<fs::path> repository_directory(const Command& command) {
  if (!command.options.dir) return std::nullopt;
  return path::canonical_path(*command.options.dir);
}

// The order matters: an ordinary checkout has a ".git" folder, a linked worktree or submodule a
// ".git" file that points elsewhere, and only without either is the folder itself tested as a bare
// repository.
std::optional<fs::path> git_directory(const fs::path& repo) {
  const fs::path dot_git = repo / ".git";
  if (path::is_directory(dot_git)) return path::canonical_path(dot_git);
  if (path::is_regular_file(dot_git)) return git_directory_from_file(repo, dot_git);
  if (bare_repository(repo)) return repo;
  return std::nullopt;
}

// A linked worktree has its own git directory with a "commondir" file. With "../.." in it,
// /r/.git/worktrees/x leads to /r/.git. The text is trimmed because the file ends in a newline,
// which would become part of the path.
fs::path common_git_directory(const fs::path& git_dir) {
  const fs::path commondir = git_dir / "commondir";
  if (!path::is_regular_file(commondir)) return git_dir;
  return path::canonical_path_relative_to(git_dir, fs::path(trim(read_text(commondir))));
}

// Gives a checkout and its linked worktrees one key, since they share refs and objects. A common
// directory /r/.git gives /r for all of them; a bare /srv/x.git is its own key; a folder without
// git data stands for itself.
fs::path admission_key(const fs::path& repo, const std::optional<fs::path>& common_dir) {
  if (!common_dir) return repo;
  if (common_dir->filename() == ".git") return common_dir->parent_path();
  return *common_dir;
}

RepositoryContext repository_context(const fs::path& repo) {
  RepositoryContext context;
  context.repo = repo;
  const auto git_dir = git_directory(repo);
  std::optional<fs::path> common;
  if (git_dir) common = common_git_directory(*git_dir);
  context.admission_key = admission_key(repo, common);
  if (git_dir) context.git_dirs.push_back(*git_dir);
  // Lock files can lie in either place: the index lock in the worktree's own directory, those for
  // config and shared refs in the common one. An ordinary checkout has one directory for both,
  // which is listed once.
  if (common && common != git_dir) context.git_dirs.push_back(*common);
  return context;
}

// Commands on one repository must get the same lock object, because two separate locks would not
// exclude each other. It orders commands of this process only; git started elsewhere does not know
// of it.
std::shared_ptr<FairRwLock> admission_lock(const fs::path& key) {
  using veltarion::util::Value;
  const Value registry_key =
      Value::vector({Value::keyword("tidemark.mining.git-command/local-repo-path"), Value(key.string())});
  return veltarion::util::singleton<FairRwLock>(registry_key, [] { return new FairRwLock(); });
}

// ---- run -----------------------------------------------------------------------------------

ProcessResult run_unlocked(const Command& command) { return execute_git_command(command); }

ProcessResult run(const Command& command) {
  const auto repo = repository_directory(command);
  // A clone creates its repository, so the folder it is started in is not the one to guard.
  if (!repo || clone_command(command.args)) return execute_git_command(command);
  const RepositoryContext context = repository_context(*repo);
  const auto lock = admission_lock(context.admission_key);
  ProcessResult result;
  {
    // This hold has to end before the retries below: they ask for exclusive admission, which
    // FairRwLock refuses with std::logic_error to a thread that still holds a shared one.
    SharedAdmission shared(*lock);
    result = execute_git_command(command);
  }
  if (recoverable_lock_failure(context, result)) return retry_after_lock_failure(*lock, context, command);
  if (concurrent_ref_update(result)) return retry_after_concurrent_ref_update(*lock, command);
  return result;
}

// ---- recovery --------------------------------------------------------------------------------

bool lock_error(const ProcessResult& result) { return result.exit > 0 && lock_error_pattern().search(result.err); }

std::optional<std::string> lock_failure_path(const ProcessResult& result) {
  if (!lock_error(result)) return std::nullopt;
  if (auto m = git_lock_path_pattern().find(result.err)) return std::string(*m->group(result.err, 1));
  if (auto m = git_config_lock_pattern().find(result.err)) return std::string(*m->group(result.err, 1)) + ".lock";
  return std::nullopt;
}

// Compares whole path components, so /r/.git-old is not inside /r/.git although the text begins
// the same. The directory counts as inside itself.
bool path_inside_directory(const fs::path& p, const fs::path& directory) {
  auto pi = p.begin();
  for (auto di = directory.begin(); di != directory.end(); ++di, ++pi) {
    if (di->empty()) continue;  // a trailing separator
    if (pi == p.end() || *pi != *di) return false;
  }
  return true;
}

std::vector<fs::path> candidate_lock_paths(const std::vector<fs::path>& git_dirs, const std::string& reported) {
  std::string rest = reported;
  // Git may report ".git/index.lock" relative to the checkout. The prefix is cut and "index.lock"
  // tried under each git directory, which also covers worktrees whose directory has another name.
  if (rest.size() >= 5 && rest.compare(0, 4, ".git") == 0 && (rest[4] == '/' || rest[4] == '\\')) rest.erase(0, 5);
  const fs::path relative(rest);
  std::vector<fs::path> raw;
  if (relative.is_absolute()) {
    raw.push_back(path::canonical_path(relative));
  } else {
    for (const auto& dir : git_dirs) raw.push_back(path::canonical_path(path::canonical_path(dir) / relative));
  }
  std::vector<fs::path> out;
  for (auto& c : raw) {
    bool inside = false;
    for (const auto& dir : git_dirs) inside = inside || path_inside_directory(c, path::canonical_path(dir));
    // Tested after the path has been made canonical, so ".." in a reported path cannot lead out of
    // the git directories. The candidates may later be deleted, hence this limit.
    if (inside && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(std::move(c));
  }
  return out;
}

// Does not ask whether the lock file still exists. If it has gone by now, the plain repeat at the
// start of the retry can succeed without deleting anything.
bool recoverable_lock_failure(const RepositoryContext& context, const ProcessResult& result) {
  const auto reported = lock_failure_path(result);
  return reported && !candidate_lock_paths(context.git_dirs, *reported).empty();
}

std::optional<fs::path> reported_lock_file(const RepositoryContext& context, const ProcessResult& result) {
  const auto reported = lock_failure_path(result);
  if (!reported) return std::nullopt;
  std::optional<fs::path> found;
  for (auto& c : candidate_lock_paths(context.git_dirs, *reported)) {
    if (!path::exists(c)) continue;
    // With two git directories, "index.lock" may exist in both. Deleting the wrong one could break
    // a command at work in the other worktree.
    if (found) return std::nullopt;  // not certain which one git meant
    found = std::move(c);
  }
  return found;
}

// ENOENT counts as success, since a lock that vanished by itself no longer blocks the command. The
// processes are logged before the deletion, while the possible owner of the lock may still be
// running.
bool remove_stale_lock(const fs::path& lock_file, const Command& command, const ProcessResult& result) {
  spdlog::error("Removing stale Git lock {} after command {} failed with:\n {}", lock_file.string(),
                masked_args(command.args), mask_urls_in_text(result.err));
  if (spdlog::should_log(spdlog::level::warn)) spdlog::warn("Running 'git' processes:  {}", running_git_processes());
  // unlink, not remove: a "lock" that is a directory is not git's and stays.
  if (::unlink(lock_file.c_str()) != 0 && errno != ENOENT) {
    spdlog::error("Failed to remove stale Git lock {}: {}", lock_file.string(), std::strerror(errno));
    return false;
  }
  return true;
}

// The command is repeated once before anything is deleted: exclusive admission has waited for the
// other commands under this lock, so a lock file of theirs should be gone. Each further round
// deletes a file not deleted before. For example, a failure on index.lock, its deletion, then a
// failure on config.lock leads to a third execution. The last result is returned, whether it
// succeeded or not.
ProcessResult retry_after_lock_failure(FairRwLock& lock, const RepositoryContext& context, const Command& command) {
  ExclusiveAdmission exclusive(lock);
  ProcessResult result = execute_git_command(command);
  std::set<fs::path> removed;
  for (;;) {
    const auto lock_file = reported_lock_file(context, result);
    if (!lock_file || removed.count(*lock_file)) break;  // gone, ambiguous, or back after deletion
    if (!remove_stale_lock(*lock_file, command, result)) break;
    result = execute_git_command(command);
    removed.insert(*lock_file);
  }
  return result;
}

bool concurrent_ref_update(const ProcessResult& result) {
  return result.exit > 0 && concurrent_ref_update_pattern().search(result.err);
}

// Repeats once and returns whatever comes of it. Exclusive admission keeps other commands under
// this lock from moving the ref again in between.
ProcessResult retry_after_concurrent_ref_update(FairRwLock& lock, const Command& command) {
  ExclusiveAdmission exclusive(lock);
  return execute_git_command(command);
}

// ---- text for logs -------------------------------------------------------------------------

std::string mask_urls_in_text(const std::string& text) {
  // Possessive, and no "/" in the user information: a URL without one costs a single pass.
  static const std::vector<Regex> patterns{Regex(R"re(([A-Za-z][A-Za-z0-9+.\-]*://)[^@\s/'"]++@)re")};
  return veltarion::util::log::mask_secrets(patterns, "***@", text);
}

std::string masked_args(const std::vector<std::string>& args) {
  std::string out = "(";
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i) out += ' ';
    // Masked twice: first the argument as a whole, then URLs embedded in a longer text, such as a
    // configuration setting.
    out += mask_urls_in_text(veltarion::url::url_utils::mask_credentials(args[i]));
  }
  return out + ")";
}

}  // namespace tidemark::mining::git_command
