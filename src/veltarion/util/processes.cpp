#include "veltarion/util/processes.hpp"

#include "veltarion/util/encodings.hpp"
#include "veltarion/util/utf8.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "veltarion/util/cancellation.hpp"

extern char** environ;

namespace veltarion::util::processes {

namespace {

// ---------------------------------------------------------------------------------------------
// Text encodings of the child's streams (the few that matter for command-line tools).

enum class Enc { utf8, latin1, ascii, bytes };

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

Enc encoding_named(const std::optional<std::string>& name, bool allow_bytes) {
  if (!name || name->empty()) return Enc::utf8;
  std::string n = lower(*name);
  if (allow_bytes && n == "bytes") return Enc::bytes;
  if (n == "utf-8" || n == "utf8") return Enc::utf8;
  if (n == "iso-8859-1" || n == "iso8859-1" || n == "latin1" || n == "iso_8859_1") return Enc::latin1;
  if (n == "us-ascii" || n == "ascii") return Enc::ascii;
  throw std::invalid_argument("Unsupported encoding: " + *name);
}

std::string decode(const std::string& bytes, Enc enc) {
  switch (enc) {
    case Enc::bytes: return bytes;
    case Enc::utf8: return sanitize_utf8(bytes);
    case Enc::latin1: {
      std::string out;
      for (unsigned char c : bytes) append_utf8(out, c);
      return out;
    }
    case Enc::ascii: {
      std::string out;
      for (unsigned char c : bytes) c < 0x80 ? void(out += static_cast<char>(c)) : void(out += "\xEF\xBF\xBD");
      return out;
    }
  }
  return bytes;
}

// Our text is UTF-8; the child may want it in another encoding.
std::string encode(const std::string& utf8, Enc enc) {
  if (enc == Enc::utf8 || enc == Enc::bytes) return utf8;
  std::string out;
  std::string valid = sanitize_utf8(utf8);
  for (std::size_t i = 0; i < valid.size();) {
    auto b = static_cast<unsigned char>(valid[i]);
    int len = b < 0x80 ? 1 : b >= 0xf0 ? 4 : b >= 0xe0 ? 3 : 2;
    char32_t c = len == 1 ? b : len == 2 ? b & 0x1f : len == 3 ? b & 0x0f : b & 0x07;
    for (int k = 1; k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(valid[i + k]) & 0x3f);
    char32_t limit = enc == Enc::latin1 ? 0xff : 0x7f;
    out += c <= limit ? static_cast<char>(c) : '?';
    i += len;
  }
  return out;
}

[[noreturn]] void throw_errno(const std::string& what, int err) {
  throw std::system_error(err, std::generic_category(), what);
}

int exit_code_of(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

int pidfd_open(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  errno = ENOSYS;
  return -1;
#endif
}

bool pidfd_kill(int pidfd, int sig) {
#ifdef SYS_pidfd_send_signal
  return ::syscall(SYS_pidfd_send_signal, pidfd, sig, nullptr, 0) == 0;
#else
  (void)pidfd;
  (void)sig;
  return false;
#endif
}

struct Fd {
  int fd = -1;
  Fd() = default;
  explicit Fd(int f) : fd(f) {}
  Fd(Fd&& o) noexcept : fd(std::exchange(o.fd, -1)) {}
  Fd& operator=(Fd&& o) noexcept {
    reset();
    fd = std::exchange(o.fd, -1);
    return *this;
  }
  ~Fd() { reset(); }
  void reset() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  explicit operator bool() const { return fd >= 0; }
};

std::pair<Fd, Fd> make_pipe() {
  int p[2];
  if (::pipe2(p, O_CLOEXEC) != 0) throw_errno("pipe", errno);
  return {Fd(p[0]), Fd(p[1])};
}

}  // namespace

// ---------------------------------------------------------------------------------------------

struct Child::State {
  pid_t pid = -1;
  Fd pidfd;
  Fd out_fd, err_fd, in_fd;  // parent ends
  std::string feed;          // bytes still to write to standard input
  std::size_t fed = 0;
  Enc out_enc = Enc::utf8, err_enc = Enc::utf8;
  std::string trigger;

  std::mutex mutex;  // guards the captures while the trigger watcher reads them
  std::string out, err;

  ResultHolder<int> exit;
  ResultHolder<ProcessResult> result;
  std::atomic<bool> reaped{false};

  // Reaps the child if it has ended; true once it has.
  bool try_reap(bool block) {
    if (reaped.load()) return true;
    int status = 0;
    pid_t r;
    do {
      r = ::waitpid(pid, &status, block ? 0 : WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == pid) {
      reaped.store(true);
      exit.complete(exit_code_of(status));
      return true;
    }
    if (r < 0) {  // not our child any more (should not happen): report it as ended
      reaped.store(true);
      exit.complete(-1);
      return true;
    }
    return false;
  }

  bool trigger_seen(std::size_t& err_from, std::size_t& out_from) {
    std::lock_guard lock(mutex);
    auto seen = [&](const std::string& capture, std::size_t& from) {
      // Search only what is new, overlapping by the trigger's length, so each tick is cheap.
      std::size_t start = from >= trigger.size() ? from - trigger.size() + 1 : 0;
      bool found = capture.find(trigger, start) != std::string::npos;
      from = capture.size();
      return found;
    };
    return seen(err, err_from) || seen(out, out_from);
  }

  void kill_child() {
    if (reaped.load()) return;
    if (!pidfd || !pidfd_kill(pidfd.fd, SIGKILL)) {
      if (!reaped.load()) ::kill(pid, SIGKILL);
    }
  }

  // The pump: drains both outputs, feeds standard input, reaps the child and watches for the
  // trigger, all on one thread that outlives the caller's wait.
  void pump() {
    sigset_t pipe_set;
    sigemptyset(&pipe_set);
    sigaddset(&pipe_set, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_set, nullptr);

    const bool watch = !trigger.empty();
    bool watching = watch;
    auto next_tick = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    std::size_t err_from = 0, out_from = 0;
    char buf[65536];

    while (out_fd || err_fd || in_fd || !reaped.load()) {
      pollfd fds[4];
      int n = 0;
      int i_out = -1, i_err = -1, i_in = -1, i_pid = -1;
      if (out_fd) fds[i_out = n++] = {out_fd.fd, POLLIN, 0};
      if (err_fd) fds[i_err = n++] = {err_fd.fd, POLLIN, 0};
      if (in_fd) fds[i_in = n++] = {in_fd.fd, POLLOUT, 0};
      if (pidfd && !reaped.load()) fds[i_pid = n++] = {pidfd.fd, POLLIN, 0};
      int timeout = -1;
      if (!pidfd && !reaped.load()) timeout = 20;  // no pidfd: look for the exit now and then
      if (watching) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        next_tick - std::chrono::steady_clock::now())
                        .count();
        timeout = timeout < 0 ? static_cast<int>(std::max<long>(left, 0))
                              : std::min(timeout, static_cast<int>(std::max<long>(left, 0)));
      }
      int r = n ? ::poll(fds, n, timeout) : (timeout > 0 ? ::poll(nullptr, 0, timeout) : 0);
      if (r < 0 && errno != EINTR) {
        try_reap(true);
        break;
      }

      auto drain = [&](int idx, Fd& fd, std::string& capture) {
        if (idx < 0 || !(fds[idx].revents & (POLLIN | POLLHUP | POLLERR))) return;
        ssize_t got = ::read(fd.fd, buf, sizeof buf);
        if (got > 0) {
          std::lock_guard lock(mutex);
          capture.append(buf, static_cast<std::size_t>(got));
        } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
          fd.reset();
        }
      };
      if (r > 0) {
        drain(i_out, out_fd, out);
        drain(i_err, err_fd, err);
        if (i_in >= 0 && (fds[i_in].revents & (POLLOUT | POLLERR | POLLHUP))) {
          ssize_t w = ::write(in_fd.fd, feed.data() + fed, feed.size() - fed);
          if (w > 0) fed += static_cast<std::size_t>(w);
          if ((w < 0 && errno != EINTR && errno != EAGAIN) || fed == feed.size()) {
            if (w < 0 && errno == EPIPE) {
              timespec zero{0, 0};
              sigtimedwait(&pipe_set, nullptr, &zero);  // the child stopped reading
            }
            in_fd.reset();
            feed.clear();
          }
        }
        if (i_pid >= 0 && (fds[i_pid].revents & POLLIN)) try_reap(true);
      }
      if (!pidfd) try_reap(false);

      if (watching && std::chrono::steady_clock::now() >= next_tick) {
        next_tick += std::chrono::milliseconds(100);
        // Each tick looks for the exit before it looks at the trigger.
        if (try_reap(false)) {
          watching = false;
        } else if (trigger_seen(err_from, out_from)) {
          watching = false;
          auto victims = descendants(pid);
          kill_child();
          try_reap(true);
          for (pid_t v : victims) ::kill(v, SIGKILL);
        }
      }
      // Both outputs closed: only the exit is left to wait for.
      if (!out_fd && !err_fd && !in_fd && !watching) try_reap(true);
    }

    ProcessResult res;
    try {
      res.exit = exit.get();
      std::lock_guard lock(mutex);
      res.out = decode(out, out_enc);
      res.err = decode(err, err_enc);
    } catch (...) {
      result.fail(std::current_exception());
      return;
    }
    result.complete(std::move(res));
  }
};

SigpipeGuard::SigpipeGuard() {
  sigemptyset(&pipe_set_);
  sigaddset(&pipe_set_, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_set_, &previous_);
}

SigpipeGuard::~SigpipeGuard() {
  if (!sigismember(&previous_, SIGPIPE)) {
    timespec zero{0, 0};
    while (sigtimedwait(&pipe_set_, nullptr, &zero) > 0) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

void reset_child_signals(posix_spawnattr_t& attr) {
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  sigdelset(&all, SIGKILL);
  sigdelset(&all, SIGSTOP);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

Child Child::start(const ShOptions& options, const std::vector<std::string>& words) {
  if (words.empty()) throw std::invalid_argument("No command to run");
  auto s = std::make_shared<State>();
  s->out_enc = encoding_named(options.out_enc, true);
  s->err_enc = encoding_named(options.err_enc, false);
  Enc in_enc = encoding_named(options.in_enc, false);
  if (options.terminate_on_substring) s->trigger = *options.terminate_on_substring;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  struct Cleanup {
    posix_spawn_file_actions_t* a;
    posix_spawnattr_t* t;
    ~Cleanup() {
      posix_spawn_file_actions_destroy(a);
      posix_spawnattr_destroy(t);
    }
  } cleanup{&actions, &attr};

  reset_child_signals(attr);

  Fd child_in, child_out, child_err;
  bool feed = false;
  std::visit(
      [&](auto& in) {
        using T = std::decay_t<decltype(in)>;
        if constexpr (std::is_same_v<T, Inherit>) {
        } else if constexpr (std::is_same_v<T, FromFile>) {
          posix_spawn_file_actions_addopen(&actions, 0, in.path.c_str(), O_RDONLY, 0);
        } else {
          auto [r, w] = make_pipe();
          child_in = std::move(r);
          posix_spawn_file_actions_adddup2(&actions, child_in.fd, 0);
          if constexpr (std::is_same_v<T, InputText>) {
            s->feed = encode(in.text, in_enc);
            feed = true;
          } else if constexpr (std::is_same_v<T, InputBytes>) {
            s->feed = in.bytes;
            feed = true;
          }
          if (feed && !s->feed.empty()) {
            ::fcntl(w.fd, F_SETFL, O_NONBLOCK);
            s->in_fd = std::move(w);
          }
          // Otherwise the write end closes here and the child reads end of input at once.
        }
      },
      options.in);
  auto out_action = [&](int target, auto& redirect, Fd& child_end, Fd& parent_end) {
    using T = std::decay_t<decltype(redirect)>;
    if constexpr (std::is_same_v<T, Pipe>) {
      auto [r, w] = make_pipe();
      parent_end = std::move(r);
      child_end = std::move(w);
      posix_spawn_file_actions_adddup2(&actions, child_end.fd, target);
    } else if constexpr (std::is_same_v<T, Discard>) {
      posix_spawn_file_actions_addopen(&actions, target, "/dev/null", O_WRONLY, 0);
    } else if constexpr (std::is_same_v<T, ToFile>) {
      int flags = O_WRONLY | O_CREAT | (redirect.append ? O_APPEND : O_TRUNC);
      posix_spawn_file_actions_addopen(&actions, target, redirect.path.c_str(), flags, 0666);
    } else if constexpr (std::is_same_v<T, ToStdout>) {
      posix_spawn_file_actions_adddup2(&actions, 1, target);
    }
  };
  std::visit([&](auto& o) { out_action(1, o, child_out, s->out_fd); }, options.out);
  std::visit([&](auto& e) { out_action(2, e, child_err, s->err_fd); }, options.err);
  if (options.dir) posix_spawn_file_actions_addchdir_np(&actions, options.dir->c_str());

  // The environment: inherited or empty, with the given variables on top.
  std::map<std::string, std::string> env;
  if (!options.clear_env) {
    for (char** e = environ; e && *e; ++e) {
      std::string kv = *e;
      auto eq = kv.find('=');
      if (eq != std::string::npos) env[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
  }
  for (auto& [k, v] : options.env) env[k] = v;
  std::vector<std::string> env_strings;
  env_strings.reserve(env.size());
  for (auto& [k, v] : env) env_strings.push_back(k + "=" + v);
  std::vector<char*> envp;
  for (auto& e : env_strings) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argv_strings = words;
  std::vector<char*> argv;
  for (auto& a : argv_strings) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid = -1;
  int err = ::posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), envp.data());
  if (err != 0) throw_errno("Cannot run program \"" + words[0] + "\"", err);
  s->pid = pid;
  s->pidfd = Fd(pidfd_open(pid));
  // The child's ends belong to the child now.
  child_in.reset();
  child_out.reset();
  child_err.reset();

  std::thread([s] { s->pump(); }).detach();
  return Child(std::move(s));
}

pid_t Child::pid() const { return s_->pid; }

ProcessResult Child::wait() const { return s_->result.get(); }

std::optional<int> Child::wait_for_exit(std::chrono::milliseconds timeout) const {
  if (!s_->exit.wait_for(timeout)) return std::nullopt;
  return s_->exit.get();
}

int Child::destroy_process_tree() const {
  auto victims = descendants(s_->pid);
  s_->kill_child();
  int code;
  try {
    code = s_->exit.get();
  } catch (...) {
    for (pid_t v : victims) ::kill(v, SIGKILL);
    throw;
  }
  for (pid_t v : victims) ::kill(v, SIGKILL);
  return code;
}

ProcessResult safe_sh(const ShOptions& options, const std::vector<std::string>& words) {
  return Child::start(options, words).wait();
}

bool refused_for_want_of_resources(const std::exception& error) {
  const auto* system = dynamic_cast<const std::system_error*>(&error);
  if (system == nullptr || system->code().category() != std::generic_category()) return false;
  return system->code().value() == ENOMEM || system->code().value() == EAGAIN;
}

ProcessResult safe_sh(const std::vector<std::string>& words) { return safe_sh(ShOptions{}, words); }

// ---------------------------------------------------------------------------------------------
// /proc

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Fields of /proc/<pid>/stat after the command name (which may hold spaces and parentheses).
std::vector<std::string> stat_fields(pid_t pid) {
  std::string stat = slurp("/proc/" + std::to_string(pid) + "/stat");
  auto close = stat.rfind(')');
  if (close == std::string::npos) return {};
  std::istringstream rest(stat.substr(close + 1));
  std::vector<std::string> fields;
  for (std::string f; rest >> f;) fields.push_back(f);
  return fields;  // fields[0] is the state, [1] the parent, [11]/[12] utime/stime, [19] start
}

std::vector<pid_t> all_pids() {
  std::vector<pid_t> pids;
  if (DIR* d = ::opendir("/proc")) {
    while (dirent* e = ::readdir(d)) {
      char* end = nullptr;
      long v = std::strtol(e->d_name, &end, 10);
      if (end && *end == '\0' && v > 0) pids.push_back(static_cast<pid_t>(v));
    }
    ::closedir(d);
  }
  return pids;
}

}  // namespace

std::vector<pid_t> descendants(pid_t pid) {
  std::unordered_map<pid_t, std::vector<pid_t>> children;
  for (pid_t p : all_pids()) {
    auto f = stat_fields(p);
    if (f.size() > 1) children[static_cast<pid_t>(std::atol(f[1].c_str()))].push_back(p);
  }
  std::vector<pid_t> out;
  std::vector<pid_t> generation{pid};
  while (!generation.empty()) {
    std::vector<pid_t> next;
    for (pid_t g : generation)
      for (pid_t c : children[g]) next.push_back(c);
    out.insert(out.end(), next.begin(), next.end());
    generation = std::move(next);
  }
  return out;
}

std::optional<ProcessInfo> process_info(pid_t pid) {
  std::string base = "/proc/" + std::to_string(pid);
  struct stat st {};
  if (::stat(base.c_str(), &st) != 0) return std::nullopt;
  ProcessInfo info;
  char exe[4096];
  ssize_t n = ::readlink((base + "/exe").c_str(), exe, sizeof exe - 1);
  if (n > 0) info.command.assign(exe, static_cast<std::size_t>(n));
  std::string cmdline = slurp(base + "/cmdline");
  std::vector<std::string> parts;
  for (std::size_t i = 0; i < cmdline.size();) {
    auto z = cmdline.find('\0', i);
    if (z == std::string::npos) z = cmdline.size();
    parts.push_back(cmdline.substr(i, z - i));
    i = z + 1;
  }
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) info.command_line += ' ';
    info.command_line += parts[i];
  }
  // The arguments, without the program itself.
  if (!parts.empty()) info.arguments.assign(parts.begin() + 1, parts.end());
  auto f = stat_fields(pid);
  long ticks = ::sysconf(_SC_CLK_TCK);
  if (f.size() > 19 && ticks > 0) {
    auto cpu_ticks = std::atoll(f[11].c_str()) + std::atoll(f[12].c_str());
    info.total_cpu_duration = std::chrono::nanoseconds(cpu_ticks * 1000000000LL / ticks);
    timespec boot_rt{}, mono{};
    ::clock_gettime(CLOCK_REALTIME, &boot_rt);
    ::clock_gettime(CLOCK_BOOTTIME, &mono);
    double boot = static_cast<double>(boot_rt.tv_sec) + boot_rt.tv_nsec / 1e9 -
                  (static_cast<double>(mono.tv_sec) + mono.tv_nsec / 1e9);
    double start = boot + static_cast<double>(std::atoll(f[19].c_str())) / static_cast<double>(ticks);
    info.start_instant = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(start)));
  }
  passwd pw{};
  passwd* found = nullptr;
  char pwbuf[4096];
  if (::getpwuid_r(st.st_uid, &pw, pwbuf, sizeof pwbuf, &found) == 0 && found) info.user = pw.pw_name;
  return info;
}

std::vector<ProcessInfo> list_os_processes() {
  std::vector<ProcessInfo> out;
  for (pid_t p : all_pids())
    if (auto info = process_info(p)) out.push_back(std::move(*info));
  return out;
}

std::vector<ProcessInfo> filter_processes_by_command(const std::string& command) {
  std::vector<ProcessInfo> out;
  for (auto& p : list_os_processes()) {
    const std::string& c = p.command;
    if (c.empty()) continue;
    bool ends = c.size() > command.size() && c.compare(c.size() - command.size(), command.size(), command) == 0 &&
                c[c.size() - command.size() - 1] == '/';
    if (c == command || ends) out.push_back(std::move(p));
  }
  return out;
}

}  // namespace veltarion::util::processes
