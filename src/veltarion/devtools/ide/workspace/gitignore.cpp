#include "veltarion/devtools/ide/workspace/gitignore.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <map>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "veltarion/devtools/errors.hpp"
#include "veltarion/util/cancellation.hpp"
#include "veltarion/util/processes.hpp"
#include "veltarion/util/strings.hpp"
#include "veltarion/util/call_stack.hpp"

extern char** environ;

namespace veltarion::devtools::ide::workspace::gitignore {

namespace {

using Clock = std::chrono::steady_clock;

// The failure of a batch that was not answered in time; turned into "timed out" with this as
// its cause.
class BatchTimeout : public std::runtime_error, public veltarion::util::WithCallStack {
 public:
  BatchTimeout() : std::runtime_error("No answer from git check-ignore within " +
                                      std::to_string(kQueryTimeout.count()) + " ms") {}
};

[[noreturn]] void throw_exited() { throw ErrorWithData(kExitedMessage, nlohmann::ordered_json::object()); }
[[noreturn]] void throw_stopped() { throw ErrorWithData(kStoppedMessage, nlohmann::ordered_json::object()); }
[[noreturn]] void throw_errno(const char* what, int err) { throw std::system_error(err, std::generic_category(), what); }

void close_fd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

int remaining_ms(Clock::time_point deadline) {
  auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}


}  // namespace

// ---------------------------------------------------------------------------------------------

class CheckIgnoreProcess {
 public:
  static CheckIgnoreProcessPtr start(const fs::path& repo_root);
  ~CheckIgnoreProcess();
  CheckIgnoreProcess(const CheckIgnoreProcess&) = delete;
  CheckIgnoreProcess& operator=(const CheckIgnoreProcess&) = delete;

  pid_t pid() const { return pid_; }

  // The paths of the batch that git does not ignore, in batch order; one path in flight at a
  // time. Raises "exited" when git's output ends, a system error for a broken pipe, Interrupted
  // when the calling thread is cancelled and BatchTimeout when the deadline passes.
  std::vector<std::string> query(const std::vector<std::string>& paths, Clock::time_point deadline);

  // Closes the child's input, then kills the child and waits for its exit: true when it exited
  // in time, false when not (it is reaped later in the background), nothing when it had
  // already ended.
  std::optional<bool> stop();

 private:
  CheckIgnoreProcess() = default;

  void write_all(std::string_view bytes, Clock::time_point deadline);
  std::string read_field(Clock::time_point deadline);
  // Waits until `fd` is ready for `events`, the deadline passes (BatchTimeout) or the wake pipe
  // fires (cancellation: Interrupted; a stop: "exited").
  void await(int fd, short events, Clock::time_point deadline);
  void wake();
  bool reaped_now();
  bool reap_within(std::chrono::milliseconds timeout);
  void reap_in_background();

  pid_t pid_ = -1;
  int in_fd_ = -1;
  int out_fd_ = -1;
  int wake_read_ = -1;
  int wake_write_ = -1;
  std::string buffer_;  // output read ahead; used by the one query holding the query lock
  std::size_t buffer_pos_ = 0;

  // Standard input may be closed by a stop while a query writes to it: the close waits until
  // no query uses the descriptor.
  std::mutex in_mutex_;
  int in_users_ = 0;
  bool close_requested_ = false;
  std::atomic<bool> stopping_{false};

  std::mutex reap_mutex_;
  bool reaped_ = false;
};

CheckIgnoreProcessPtr CheckIgnoreProcess::start(const fs::path& repo_root) {
  auto p = CheckIgnoreProcessPtr(new CheckIgnoreProcess());
  int in[2], out[2], wake[2];
  if (::pipe2(in, O_CLOEXEC) != 0) throw_errno("pipe", errno);
  if (::pipe2(out, O_CLOEXEC) != 0) {
    int err = errno;
    ::close(in[0]), ::close(in[1]);
    throw_errno("pipe", err);
  }
  if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    int err = errno;
    ::close(in[0]), ::close(in[1]), ::close(out[0]), ::close(out[1]);
    throw_errno("pipe", err);
  }
  p->in_fd_ = in[1];
  p->out_fd_ = out[0];
  p->wake_read_ = wake[0];
  p->wake_write_ = wake[1];
  ::fcntl(p->in_fd_, F_SETFL, O_NONBLOCK);
  ::fcntl(p->out_fd_, F_SETFL, O_NONBLOCK);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  // Standard error is never read; the null device keeps a chatty git from blocking on it.
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  util::processes::reset_child_signals(attr);

  // The server's own environment with GIT_FLUSH=1, so git writes each answer at once.
  std::vector<std::string> env_strings;
  for (char** e = environ; e && *e; ++e) {
    std::string_view kv(*e);
    if (kv.rfind("GIT_FLUSH=", 0) != 0) env_strings.emplace_back(kv);
  }
  env_strings.emplace_back("GIT_FLUSH=1");
  std::vector<char*> envp;
  for (auto& s : env_strings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> words{"git", "--no-optional-locks", "-C", repo_root.string(), "check-ignore",
                                 "--stdin", "-z", "--verbose", "--non-matching"};
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  pid_t pid = -1;
  int err = ::posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(in[0]);
  ::close(out[1]);
  if (err != 0) {
    p->reaped_ = true;  // nothing to end
    throw_errno("Cannot run program \"git\"", err);
  }
  p->pid_ = pid;
  return p;
}

CheckIgnoreProcess::~CheckIgnoreProcess() {
  if (pid_ > 0 && !reaped_now()) {
    ::kill(pid_, SIGKILL);
    if (!reap_within(std::chrono::milliseconds(100))) reap_in_background();
  }
  close_fd(in_fd_);
  close_fd(out_fd_);
  close_fd(wake_read_);
  close_fd(wake_write_);
}

bool CheckIgnoreProcess::reaped_now() {
  std::lock_guard lock(reap_mutex_);
  if (reaped_) return true;
  int status = 0;
  pid_t r;
  do {
    r = ::waitpid(pid_, &status, WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r == pid_ || r < 0) reaped_ = true;  // r < 0: not our child any more
  return reaped_;
}

bool CheckIgnoreProcess::reap_within(std::chrono::milliseconds timeout) {
  auto deadline = Clock::now() + timeout;
  for (;;) {
    if (reaped_now()) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void CheckIgnoreProcess::reap_in_background() {
  {
    std::lock_guard lock(reap_mutex_);
    if (reaped_) return;
    reaped_ = true;  // from now on the reaper thread owns the wait
  }
  std::thread([pid = pid_] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

void CheckIgnoreProcess::wake() {
  char b = 1;
  [[maybe_unused]] auto n = ::write(wake_write_, &b, 1);  // a full pipe is awake already
}

void CheckIgnoreProcess::await(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    util::check_interrupted();
    if (stopping_.load()) throw_exited();
    int left = remaining_ms(deadline);
    if (left == 0) throw BatchTimeout();
    pollfd fds[2] = {{fd, events, 0}, {wake_read_, POLLIN, 0}};
    int r = ::poll(fds, 2, left);
    if (r < 0) {
      if (errno == EINTR) continue;
      throw_errno("poll", errno);
    }
    if (fds[1].revents & POLLIN) {
      char drain[64];
      while (::read(wake_read_, drain, sizeof drain) > 0) {
      }
      continue;  // the loop head tells cancellation from a stop
    }
    if (fds[0].revents) return;
  }
}

void CheckIgnoreProcess::write_all(std::string_view bytes, Clock::time_point deadline) {
  util::processes::SigpipeGuard guard;
  while (!bytes.empty()) {
    ssize_t n = ::write(in_fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      await(in_fd_, POLLOUT, deadline);
      continue;
    }
    throw_errno("write to git check-ignore", errno);
  }
}

std::string CheckIgnoreProcess::read_field(Clock::time_point deadline) {
  for (;;) {
    auto nul = buffer_.find('\0', buffer_pos_);
    if (nul != std::string::npos) {
      std::string field = buffer_.substr(buffer_pos_, nul - buffer_pos_);
      buffer_pos_ = nul + 1;
      if (buffer_pos_ == buffer_.size()) buffer_.clear(), buffer_pos_ = 0;
      return field;
    }
    char chunk[4096];
    ssize_t n = ::read(out_fd_, chunk, sizeof chunk);
    if (n > 0) {
      buffer_.append(chunk, static_cast<std::size_t>(n));
    } else if (n == 0) {
      throw_exited();
    } else if (errno == EAGAIN) {
      await(out_fd_, POLLIN, deadline);
    } else if (errno != EINTR) {
      throw_errno("read from git check-ignore", errno);
    }
  }
}

namespace {
// A path is ignored when a pattern matched it (its source is named) and that pattern is not a
// negation; a path no pattern matched has empty source, line and pattern.
bool ignored_response(const std::string& source, const std::string& pattern) {
  return !util::is_blank(source) && !(!pattern.empty() && pattern[0] == '!');
}
}  // namespace

std::vector<std::string> CheckIgnoreProcess::query(const std::vector<std::string>& paths, Clock::time_point deadline) {
  {
    std::lock_guard lock(in_mutex_);
    if (in_fd_ < 0) throw_errno("write to git check-ignore", EPIPE);
    ++in_users_;
  }
  struct Release {
    CheckIgnoreProcess& p;
    ~Release() {
      std::lock_guard lock(p.in_mutex_);
      if (--p.in_users_ == 0 && p.close_requested_) close_fd(p.in_fd_);
    }
  } release{*this};
  util::WakeOnCancel on_cancel([this] { wake(); });

  std::vector<std::string> visible;
  std::string record;
  for (const auto& path : paths) {
    record.assign(path);
    record.push_back('\0');
    write_all(record, deadline);
    // Source, line number, pattern and path: all four are read so the stream stays aligned.
    // The answer belongs to the path just written; its path field is not compared.
    std::string source = read_field(deadline);
    read_field(deadline);
    std::string pattern = read_field(deadline);
    read_field(deadline);
    if (!ignored_response(source, pattern)) visible.push_back(path);
  }
  return visible;
}

std::optional<bool> CheckIgnoreProcess::stop() {
  stopping_.store(true);
  // Asked before the input closes: git ends by itself at the end of its input, which is an end
  // in time, not a process that was already gone.
  const bool was_live = !reaped_now();
  {
    std::lock_guard lock(in_mutex_);
    close_requested_ = true;
    if (in_users_ == 0) close_fd(in_fd_);
  }
  wake();
  if (!was_live) return std::nullopt;
  // Not reaped yet, so the pid is still this child's (a zombie at worst) and safe to signal.
  if (reaped_now()) return true;
  ::kill(pid_, SIGKILL);
  if (reap_within(std::chrono::duration_cast<std::chrono::milliseconds>(kShutdownTimeout))) return true;
  reap_in_background();
  return false;
}

// ---------------------------------------------------------------------------------------------

IgnoreChecker::IgnoreChecker(fs::path repo_root)
    : repo_root_(std::move(repo_root)), visibility_(cache::make_cache(cache::size_lt(kVisibilityCacheSize))) {
  process_ = CheckIgnoreProcess::start(repo_root_);
}

IgnoreChecker::~IgnoreChecker() {
  try {
    stop_checker();
  } catch (...) {
  }
}

std::shared_ptr<IgnoreChecker> start_checker(const fs::path& repo_root) {
  return std::make_shared<IgnoreChecker>(repo_root);
}

std::optional<pid_t> IgnoreChecker::process_id() const {
  std::lock_guard lock(lifecycle_lock_);
  if (!process_) return std::nullopt;
  return process_->pid();
}

cache::EntryKey IgnoreChecker::cache_key(const std::string& path) const {
  static const cache::FnId kVisibility("visibility");
  return cache::EntryKey{kVisibility, util::Value(path), {}};
}

void IgnoreChecker::clear_cache() { visibility_->invalidate_fn("visibility"); }

CheckIgnoreProcessPtr IgnoreChecker::current_process() {
  std::lock_guard lock(lifecycle_lock_);
  if (stopped_) throw_stopped();
  if (!process_) process_ = CheckIgnoreProcess::start(repo_root_);
  return process_;
}

CheckIgnoreProcessPtr IgnoreChecker::detach_process(const CheckIgnoreProcessPtr& process) {
  std::lock_guard lock(lifecycle_lock_);
  if (process_ != process) return nullptr;  // a reset, stop or other query replaced it
  process_.reset();
  return process;
}

void IgnoreChecker::invalidate_process(const CheckIgnoreProcessPtr& process) {
  if (auto detached = detach_process(process)) detached->stop();
}

void IgnoreChecker::invalidate_and_throw(const CheckIgnoreProcessPtr& process, std::exception_ptr error) {
  invalidate_process(process);
  try {
    std::rethrow_exception(error);
  } catch (const BatchTimeout&) {
    std::throw_with_nested(ErrorWithData(kTimedOutMessage, nlohmann::ordered_json::object()));
  }
}

std::vector<std::pair<std::string, bool>> IgnoreChecker::query_paths(const std::vector<std::string>& paths) {
  std::vector<std::pair<std::string, bool>> verdicts;
  if (paths.empty()) return verdicts;
  auto process = current_process();
  std::vector<std::string> distinct;
  std::unordered_set<std::string> seen;
  for (const auto& p : paths) {
    if (!seen.insert(p).second) continue;
    // No file name holds a NUL byte, and git would read one as two paths and shift every later
    // answer: such a path is never sent and never visible.
    if (p.find('\0') == std::string::npos) distinct.push_back(p);
    verdicts.emplace_back(p, false);
  }
  std::vector<std::string> visible;
  try {
    visible = process->query(distinct, Clock::now() + kQueryTimeout);
  } catch (...) {
    invalidate_and_throw(process, std::current_exception());
  }
  std::unordered_set<std::string> shown(visible.begin(), visible.end());
  for (auto& [path, verdict] : verdicts) verdict = shown.count(path) > 0;
  return verdicts;
}

std::vector<std::string> IgnoreChecker::non_ignored_paths(const std::vector<std::string>& paths) {
  std::lock_guard query(query_lock_);
  std::unordered_map<std::string, bool> known;
  std::vector<std::string> misses;
  for (const auto& p : paths) {
    if (known.count(p)) continue;
    if (auto hit = visibility_->peek(cache_key(p))) {
      known.emplace(p, hit->value.as_bool());
    } else {
      misses.push_back(p);
    }
  }
  for (auto& [path, visible] : query_paths(misses)) {
    visibility_->add(cache_key(path), cache::Stored{util::Value(visible)});
    known.emplace(path, visible);
  }
  std::vector<std::string> result;
  for (const auto& p : paths) {
    if (known.at(p)) result.push_back(p);
  }
  return result;
}

bool IgnoreChecker::non_ignored_path(const std::string& path) {
  std::lock_guard query(query_lock_);
  if (auto hit = visibility_->peek(cache_key(path))) return hit->value.as_bool();
  bool visible = query_paths({path}).front().second;
  visibility_->add(cache_key(path), cache::Stored{util::Value(visible)});
  return visible;
}

void IgnoreChecker::reset() {
  std::lock_guard query(query_lock_);
  clear_cache();
  std::lock_guard lifecycle(lifecycle_lock_);
  if (stopped_) throw_stopped();
  if (auto old = std::exchange(process_, nullptr)) old->stop();
}

std::optional<bool> IgnoreChecker::stop_checker() {
  clear_cache();
  std::lock_guard lifecycle(lifecycle_lock_);
  stopped_ = true;
  if (auto old = std::exchange(process_, nullptr)) return old->stop();
  return std::nullopt;
}

}  // namespace veltarion::devtools::ide::workspace::gitignore
