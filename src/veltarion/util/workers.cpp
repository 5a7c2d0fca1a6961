#include "veltarion/util/workers.hpp"

#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <string_view>
#include <system_error>
#include <chrono>
#include <thread>

#include <spdlog/spdlog.h>

#include "veltarion/util/cancellation.hpp"
#include "veltarion/util/processes.hpp"
#include "veltarion/util/serialisation.hpp"

extern char** environ;

// jemalloc's control entry, when the program is linked with it.
extern "C" int mallctl(const char* name, void* oldp, std::size_t* oldlenp, void* newp, std::size_t newlen)
    __attribute__((weak));

namespace veltarion::util::workers {

namespace ser = serialisation;
using Clock = std::chrono::steady_clock;

namespace {

[[noreturn]] void os_error(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

void close_fd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Reads exactly `n` bytes; false at end of stream before the first byte when `eof_ok`.
bool read_exact(int fd, char* out, std::size_t n, bool eof_ok) {
  std::size_t done = 0;
  while (done < n) {
    ssize_t r = ::read(fd, out + done, n - done);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) os_error("read");
    if (r == 0) {
      if (done == 0 && eof_ok) return false;
      throw ser::DecodeError("frame ends early");
    }
    done += static_cast<std::size_t>(r);
  }
  return true;
}

Value kw(const char* name) { return Value::keyword(name); }

bool is_kw(const Value& v, const char* name) { return v.kind() == Value::Kind::keyword && v.as_keyword().name == name; }

// [kind id ...] messages.
Value message(const char* kind, std::int64_t id, std::vector<Value> rest = {}) {
  std::vector<Value> items{kw(kind), Value(static_cast<long long>(id))};
  for (auto& v : rest) items.push_back(std::move(v));
  return Value::vector(std::move(items));
}

std::string self_executable() {
  std::string buf(4096, '\0');
  ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
  if (n <= 0) os_error("readlink /proc/self/exe");
  buf.resize(static_cast<std::size_t>(n));
  return buf;
}

// Moves `fd` above the descriptors the child's actions write to, keeping it close-on-exec.
int above_fixed(int fd) {
  if (fd > kAnswerFd) return fd;
  int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, kAnswerFd + 1);
  if (moved < 0) os_error("fcntl");
  ::close(fd);
  return moved;
}

std::string describe_status(int status, const PoolOptions& options, bool timed_out) {
  if (timed_out)
    return "The analysis did not finish within " + std::to_string(options.time_limit.count() / 1000) +
           " s and was stopped";
  if (WIFEXITED(status) && WEXITSTATUS(status) == kOutOfMemoryExit)
    return options.memory_limit_bytes
               ? "The analysis ran out of memory: it went past its ceiling of " +
                     std::to_string(*options.memory_limit_bytes >> 20) + " MiB and was stopped"
               : "The analysis ran out of memory";
  if (WIFSIGNALED(status)) return "The analysis process crashed (signal " + std::to_string(WTERMSIG(status)) + ")";
  if (WIFEXITED(status)) return "The analysis process ended unexpectedly (exit " + std::to_string(WEXITSTATUS(status)) + ")";
  return "The analysis process ended unexpectedly";
}

// Starts the pool's program in `mode` (a worker, or the warm parent), its standard input and
// output the null device (it must never read the editor's messages nor write into them; its
// standard error stays the caller's), with each of `fds` (first: a descriptor of this process
// above kAnswerFd, second: the number it gets in the child) in place. Returns the pid, or
// throws when the program cannot be started.
pid_t start_program(const PoolOptions& options, const char* mode, const std::vector<std::pair<int, int>>& fds,
                    bool fresh = false) {
  const auto word = [](const std::optional<std::size_t>& bytes) { return bytes ? std::to_string(*bytes) : "-"; };
  std::vector<std::string> words{options.executable, mode, word(options.memory_limit_bytes),
                                 word(options.shed_resident_bytes)};
  words.insert(words.end(), options.arguments.begin(), options.arguments.end());
  if (!fresh) words.insert(words.end(), options.state_arguments.begin(), options.state_arguments.end());
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  for (const auto& [from, to] : fds) posix_spawn_file_actions_adddup2(&actions, from, to);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  processes::reset_child_signals(attr);
  pid_t pid = -1;
  int rc = ::posix_spawn(&pid, options.executable.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) throw std::system_error(rc, std::generic_category(), "Cannot start an analysis worker");
  return pid;
}

// Whether a worker ended by its own doing, as one does when memory runs short: past its
// ceiling, or by a signal it raised itself (an allocation that failed where nothing checks it
// crashes). Not one killed from outside, nor one that found its pipes gone.
bool ended_of_itself(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status) == kOutOfMemoryExit;
  if (!WIFSIGNALED(status)) return false;
  const int signal = WTERMSIG(status);
  return signal != SIGKILL && signal != SIGTERM && signal != SIGINT && signal != SIGHUP && signal != SIGPIPE;
}

// A call's worker lost (see WorkerPool::lost): whether a worker started fresh may serve it.
class WorkerLost : public WorkerFailed {
 public:
  WorkerLost(const std::string& why, bool out_of_memory, bool worth_a_fresh_try, bool fork_lost_on_first_call)
      : WorkerFailed(why, out_of_memory),
        worth_a_fresh_try(worth_a_fresh_try),
        fork_lost_on_first_call(fork_lost_on_first_call) {}
  bool worth_a_fresh_try;        // it ended of itself, holding what it had not made for the call
  bool fork_lost_on_first_call;  // forked from the warm parent, lost before it answered any call
};

// Waits up to `grace` for the child to end, then kills it and waits; false when it could not
// be reaped (it was not this process's child).
bool reap_within(pid_t pid, std::chrono::milliseconds grace, int& status) {
  const auto deadline = Clock::now() + grace;
  while (true) {
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) return true;
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return false;
    if (Clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      while ((r = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
      }
      return r == pid;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// A fork request to the warm parent, or one as it arrives: one byte, with the new worker's two
// pipe ends.
struct ForkRequest {
  char byte = 'f';
  iovec iov{&byte, 1};
  alignas(cmsghdr) char control[CMSG_SPACE(2 * sizeof(int))] = {};
  msghdr msg{};
  ForkRequest() {
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
  }
  ForkRequest(const ForkRequest&) = delete;
  ForkRequest& operator=(const ForkRequest&) = delete;
};

// The request's first byte: fork a worker (two pipe ends), or serve a call to warm up (one
// pipe end, the call's frame written into it whole), dropped once a fork waits or served before
// the forks asked for after it.
constexpr char kForkByte = 'f';
constexpr char kWarmByte = 'w';
constexpr char kWarmBeforeForksByte = 'W';

bool warm_up_byte(char byte) { return byte == kWarmByte || byte == kWarmBeforeForksByte; }

bool send_to_warm_parent(int channel, char what, const int* fds, int count) {
  ForkRequest request;
  request.byte = what;
  cmsghdr* c = CMSG_FIRSTHDR(&request.msg);
  c->cmsg_level = SOL_SOCKET;
  c->cmsg_type = SCM_RIGHTS;
  c->cmsg_len = CMSG_LEN(static_cast<std::size_t>(count) * sizeof(int));
  std::memcpy(CMSG_DATA(c), fds, static_cast<std::size_t>(count) * sizeof(int));
  request.msg.msg_controllen = CMSG_SPACE(static_cast<std::size_t>(count) * sizeof(int));
  while (true) {
    ssize_t n = ::sendmsg(channel, &request.msg, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    return n == 1;
  }
}

bool send_fork_request(int channel, int request_end, int answer_end) {
  const int ends[2] = {request_end, answer_end};
  return send_to_warm_parent(channel, kForkByte, ends, 2);
}

// How long the pool waits for the warm parent to answer a fork request; a parent that takes
// longer is taken for hung.
constexpr std::chrono::milliseconds kForkAnswerWait{10000};
// Starts of the warm parent a pool tries; past them its workers are started as programs.
constexpr int kWarmParentStarts = 3;
// How long a fork waits for each warm-up call the warm parent still serves. A warm-up that
// takes longer is taken for a runaway: the parent is replaced by a cold one, and the workers
// warm up as they work, as they would without it.
constexpr std::chrono::milliseconds kWarmUpWait{2000};
// How long the warm parent lets a warm-up run before it ends itself.
constexpr unsigned kWarmUpSeconds = 3;

}  // namespace

// ---------------------------------------------------------------------------------------------
// The warm parent, as the pool sees it: a child process that forks a worker for each request
// and answers with its pid. Requests go one at a time, under the parent's lock.

class WorkerPool::WarmParent {
 public:
  explicit WarmParent(const PoolOptions& options) : options_(options) {}
  ~WarmParent() { stop(); }
  WarmParent(const WarmParent&) = delete;
  WarmParent& operator=(const WarmParent&) = delete;

  // Starts it unless it runs (or has failed too often, or the pool stopped).
  void start() {
    std::lock_guard lock(mutex_);
    if (!stopped_ && pid_ < 0) start_locked();
  }

  // Workers forked for each pair of ends, the requests all sent before the first answer is
  // read: the parent forks them back to back, rather than being woken for each in turn (on a
  // busy machine each wake-up took milliseconds, and eight workers started a round that much
  // later). Per pair: the worker's pid; 0 where no worker was forked with those ends (the
  // caller may ask again with them, one by one); -1 where the parent was lost before it
  // answered, so that a worker it may have forked holds those ends: they are not to be used
  // again.
  //
  // `forked` hears of each worker as its answer is read (its index and pid), while the later
  // ones are still being forked: so each can take its first call at once, rather than all of
  // them waiting for the last (forking eight took the parent some 25 ms on a busy machine).
  std::vector<pid_t> fork_workers(const std::vector<std::pair<int, int>>& ends,
                                  const std::function<void(std::size_t, pid_t)>& forked = {}) {
    std::vector<pid_t> pids(ends.size(), 0);
    std::lock_guard lock(mutex_);
    if (stopped_ || (pid_ < 0 && !start_locked())) return pids;
    std::size_t sent = 0;
    while (sent < ends.size() && send_fork_request(channel_, ends[sent].first, ends[sent].second)) ++sent;
    bool refused = false;
    for (std::size_t i = 0; i < sent; ++i) {
      std::int32_t pid = -1;
      if (!read_fork_answer(pid)) {
        std::fill(pids.begin() + static_cast<std::ptrdiff_t>(i), pids.begin() + static_cast<std::ptrdiff_t>(sent), -1);
        end_locked(true);
        return pids;
      }
      if (pid > 0) {
        pids[i] = pid;
        if (forked) forked(i, pid);
      }
      // It would not fork (it was not single-threaded, or the system refused): it never will.
      refused = refused || pid <= 0;
    }
    if (refused) {
      starts_ = kWarmParentStarts;
      end_locked(true);
    } else if (sent < ends.size()) {
      // A send failed: it is gone, and replaced at the next fork.
      end_locked(true);
    }
    return pids;
  }

  // A worker forked with `request_end` and `answer_end` as its request and answer pipes; 0
  // when the warm parent cannot fork one (the caller then starts the program itself); -1 when
  // the parent was lost after it had the request, so that a worker it may have forked holds
  // those ends: they are not to be used again.
  pid_t fork_worker(int request_end, int answer_end) {
    std::lock_guard lock(mutex_);
    // A parent gone since its last fork is replaced, once: a request it never took leaves the
    // ends with the caller alone.
    for (int attempt = 0; attempt < 2 && !stopped_; ++attempt) {
      if (pid_ < 0 && !start_locked()) return 0;
      if (!send_fork_request(channel_, request_end, answer_end)) {
        end_locked(true);
        continue;
      }
      std::int32_t pid = -1;
      if (!read_fork_answer(pid)) {
        end_locked(true);
        return -1;
      }
      if (pid <= 0) {
        // It would not fork (it was not single-threaded, or the system refused): it never will.
        starts_ = kWarmParentStarts;
        end_locked(true);
        return 0;
      }
      return pid;
    }
    return 0;
  }

  // Hands it a call to serve as a worker would, its answer dropped: the workers forked after
  // it start from what serving it left. Returns at once (the forks asked for after it wait for
  // it); false when there is no warm parent, it is busy forking, or the call's frame is too
  // large to hand over without waiting.
  bool warm_up(std::string_view frame, WarmUpOrder order) {
    // A fork under way may wait seconds for the parent: the caller (the editor's messages) is
    // not held behind it.
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock() || stopped_ || (pid_ < 0 && !start_locked())) return false;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return false;
    // The whole frame goes into the pipe before the parent is told of it: the caller never
    // waits on the parent, which may still be busy with an earlier warm-up.
    int room = ::fcntl(ends[1], F_SETPIPE_SZ, static_cast<int>(std::min<std::size_t>(frame.size(), kPipeBytes)));
    if (room < 0) room = ::fcntl(ends[1], F_GETPIPE_SZ);
    bool handed = false;
    if (room >= 0 && frame.size() <= static_cast<std::size_t>(room)) {
      try {
        write_encoded_frame(ends[1], frame);
        ::close(ends[1]);
        ends[1] = -1;
        handed = send_to_warm_parent(
            channel_, order == WarmUpOrder::before_later_forks ? kWarmBeforeForksByte : kWarmByte, &ends[0], 1);
      } catch (const std::exception&) {
        handed = false;
      }
    }
    close_fd(ends[0]);
    close_fd(ends[1]);
    if (handed) ++warm_ups_;
    return handed;
  }

  // Waits for every warm-up handed over to be served (or dropped); one that does not end in
  // time ends the parent, as at a fork.
  void wait_for_warm_ups() {
    std::lock_guard lock(mutex_);
    while (pid_ > 0 && warm_ups_ > 0) {
      std::int32_t answer = -1;
      if (!read_answer(answer, kWarmUpWait) || answer != 0) {
        end_locked(true);
        return;
      }
      --warm_ups_;
    }
  }

  // Ends it, so that the next fork starts a cold one in its place (while starts are left; then
  // workers are started as programs). The workers it forked stay.
  void replace() {
    std::lock_guard lock(mutex_);
    if (!stopped_ && pid_ > 0) end_locked(true);
  }

  // Lets it go (it ends as its channel closes) and reaps it. Idempotent.
  void stop() {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    end_locked(false);
  }

  std::optional<pid_t> pid() const {
    std::lock_guard lock(mutex_);
    return pid_ > 0 ? std::optional<pid_t>(pid_) : std::nullopt;
  }

 private:
  bool start_locked() {
    if (starts_ >= kWarmParentStarts) return false;
    ++starts_;
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return false;
    int child_end = -1;
    try {
      child_end = above_fixed(ends[1]);
      pid_ = start_program(options_, kWarmParentModeWord, {{child_end, kRequestFd}});
    } catch (const std::exception& e) {
      spdlog::debug("No warm parent for the analysis workers: {}", e.what());
      if (child_end >= 0) ::close(child_end);
      ::close(ends[0]);
      pid_ = -1;
      return false;
    }
    ::close(child_end);
    channel_ = ends[0];
    return true;
  }

  // The answer to a fork request, past those of the warm-ups handed over before it (each
  // answers 0 once served or dropped); false when one did not come in time.
  bool read_fork_answer(std::int32_t& pid) {
    while (true) {
      if (!read_answer(pid, warm_ups_ > 0 ? kWarmUpWait : kForkAnswerWait)) return false;
      if (pid != 0) return true;
      if (warm_ups_ > 0) --warm_ups_;
    }
  }

  // The parent's next answer; false when none came within `wait` (or it ended).
  bool read_answer(std::int32_t& pid, std::chrono::milliseconds wait) {
    const auto deadline = Clock::now() + wait;
    while (true) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
      pollfd p{channel_, POLLIN, 0};
      int r = left > 0 ? ::poll(&p, 1, static_cast<int>(left)) : 0;
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) return false;
      ssize_t n = ::recv(channel_, &pid, sizeof pid, 0);
      if (n < 0 && errno == EINTR) continue;
      return n == static_cast<ssize_t>(sizeof pid);
    }
  }

  void end_locked(bool kill) {
    close_fd(channel_);
    if (pid_ > 0) {
      if (kill) ::kill(pid_, SIGKILL);
      int status = 0;
      reap_within(pid_, options_.grace, status);
    }
    pid_ = -1;
    warm_ups_ = 0;
  }

  const PoolOptions& options_;
  mutable std::mutex mutex_;
  pid_t pid_ = -1;
  int channel_ = -1;
  int starts_ = 0;
  int warm_ups_ = 0;  // handed over, their answers not read yet
  bool stopped_ = false;
};

// ---------------------------------------------------------------------------------------------
// Frames

std::string encode_frame(const Value& value) {
  // The length's place and the serialisation's header start the buffer the value is written
  // into: a request carries a whole file and its cache entries, copied once more behind the
  // length otherwise.
  ser::Writer w(std::string(4, '\0') + ser::header(ser::Compression::none));
  w.value(value);
  std::string out = w.take();
  const std::size_t body = out.size() - 4;
  if (body > kMaxFrame) throw std::length_error("frame too large");
  for (int i = 0; i < 4; ++i) out[static_cast<std::size_t>(i)] = static_cast<char>((body >> (24 - 8 * i)) & 0xff);
  return out;
}

namespace {

// Set once this process ignores SIGPIPE (a worker, for its whole life): a write to a closed pipe
// then fails with EPIPE by itself, and the three calls of the guard around every answer go.
std::atomic<bool> pipe_signal_ignored{false};

void ignore_pipe_signal() {
  ::signal(SIGPIPE, SIG_IGN);
  pipe_signal_ignored.store(true, std::memory_order_relaxed);
}

}  // namespace

void write_encoded_frame(int fd, std::string_view out) {
  std::optional<processes::SigpipeGuard> guard;
  if (!pipe_signal_ignored.load(std::memory_order_relaxed)) guard.emplace();
  std::size_t done = 0;
  while (done < out.size()) {
    ssize_t n = ::write(fd, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) os_error("write");
    done += static_cast<std::size_t>(n);
  }
}

void write_frame(int fd, const Value& value) { write_encoded_frame(fd, encode_frame(value)); }

std::optional<Value> read_frame(int fd) {
  unsigned char len[4];
  if (!read_exact(fd, reinterpret_cast<char*>(len), 4, true)) return std::nullopt;
  std::size_t n = (std::size_t{len[0]} << 24) | (std::size_t{len[1]} << 16) | (std::size_t{len[2]} << 8) | len[3];
  if (n > kMaxFrame) throw ser::DecodeError("frame too large");
  std::string body(n, '\0');
  read_exact(fd, body.data(), n, false);
  return ser::thaw(body);
}

std::size_t resident_bytes(pid_t pid) {
  // Read after every call a worker answers: one open and one read, no stream.
  char name[40];
  std::snprintf(name, sizeof name, "/proc/%d/statm", static_cast<int>(pid));
  const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char text[128];
  ssize_t n = 0;
  do {
    n = ::read(fd, text, sizeof text - 1);
  } while (n < 0 && errno == EINTR);
  ::close(fd);
  if (n <= 0) return 0;
  text[n] = '\0';
  unsigned long long size = 0, resident = 0;
  if (std::sscanf(text, "%llu %llu", &size, &resident) != 2) return 0;
  static const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  return static_cast<std::size_t>(resident) * page;
}

// ---------------------------------------------------------------------------------------------
// The pool

struct WorkerPool::Slot {
  std::size_t index = 0;  // in slots_
  pid_t pid = -1;
  int to_worker = -1;
  int from_worker = -1;
  int wake = -1;  // eventfd: cancellation and stop reach a waiting call through it
  // Set before every write to `wake`, taken off only where a call starts: a call finds a wake
  // left over only where one was written, and reads the eventfd only then (nearly never).
  std::atomic<bool> wake_written{false};
  void wake_caller() {
    wake_written.store(true);
    std::uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(wake, &one, sizeof one);
  }
  void drop_stale_wake() {
    if (!wake_written.exchange(false)) return;
    std::uint64_t stale;
    [[maybe_unused]] auto r = ::read(wake, &stale, sizeof stale);
  }
  bool busy = false;  // a caller holds the worker: its call runs there, or is about to
  // Which worker the slot holds: it changes each time one is retired, so a request written to
  // the slot's earlier worker is known to be lost with it.
  std::uint64_t generation = 0;
  Waiter* caller = nullptr;  // the caller holding it
  // Whether its worker has served a call: one that has not holds nothing for any waiter.
  bool served_any = false;
  // Whether its worker was forked from the warm parent, and the calls it has answered: what it
  // holds beyond a fresh program's.
  bool forked = false;
  std::size_t answered = 0;
  // Its next worker is to start fresh (see WorkerPool::spawn), for a call lost with the last.
  bool start_fresh = false;
  // How its last worker ended, as retire reaped it.
  std::optional<int> ended_status;
  // The caller whose request went to the worker behind the running call (at most one): the
  // worker starts it the moment it has answered, instead of idling until that answer has
  // reached its caller and the next request has come back.
  Waiter* queued = nullptr;
  // Calls the worker holds whose callers have left (cancelled while queued behind another):
  // whoever reads the worker next reads their answers and drops them.
  std::vector<std::int64_t> abandoned;
  // Held for every write to the request pipe and for replacing it: the caller's stop and the
  // queued caller's request may go at the same moment. Taken after the pool's lock, never
  // before it.
  std::mutex writing;
};

WorkerPool::WorkerPool(PoolOptions options) : options_(std::move(options)) {
  if (options_.size == 0) options_.size = 1;
  if (options_.executable.empty()) options_.executable = self_executable();
  for (std::size_t i = 0; i < options_.size; ++i) {
    slots_.push_back(std::make_unique<Slot>());
    slots_.back()->index = i;
    // One per slot for the pool's life: a waker may still hold it after its worker is gone.
    slots_.back()->wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (slots_.back()->wake < 0) os_error("eventfd");
  }
  if (options_.fork_from_warm_parent && kForksFromWarmParent) {
    // Started now, so that it has loaded by the time the first call needs a worker.
    warm_parent_ = std::make_unique<WarmParent>(options_);
    warm_parent_->start();
  }
}

WorkerPool::~WorkerPool() {
  stop();
  for (auto& s : slots_) close_fd(s->wake);
}

bool WorkerPool::warm_up(const Value& request, WarmUpOrder order) {
  if (!warm_parent_ || stopped()) return false;
  return warm_parent_->warm_up(encode_frame(request), order);
}

void WorkerPool::wait_for_warm_ups() {
  if (warm_parent_) warm_parent_->wait_for_warm_ups();
}

std::optional<pid_t> WorkerPool::warm_parent_pid() const {
  return warm_parent_ ? warm_parent_->pid() : std::nullopt;
}

std::vector<pid_t> WorkerPool::pids() const {
  std::lock_guard lock(mutex_);
  std::vector<pid_t> out;
  for (auto& s : slots_)
    if (s->pid > 0) out.push_back(s->pid);
  return out;
}

std::vector<pid_t> WorkerPool::busy_pids() const {
  std::lock_guard lock(mutex_);
  std::vector<pid_t> out;
  for (auto& s : slots_)
    if (s->busy && s->pid > 0) out.push_back(s->pid);
  return out;
}

std::size_t WorkerPool::callers_waiting() const {
  std::lock_guard lock(mutex_);
  return waiters_.size();
}

// A caller waiting for a worker. Its request is encoded before it waits, so the caller that
// frees a worker can write it at once, while that caller still runs: the worker starts its
// next file without waiting for the waiting thread to be scheduled, which on a busy machine
// takes milliseconds per hand-off.
// How many rounds of the workers a waiter lets go to later waiters who prefer them.
constexpr std::size_t kPassedOverWorkers = 3;
// The affinities whose workers the pool remembers; past it, it forgets them all and learns
// again (a repository's paths, far more than an editor session reviews).
constexpr std::size_t kRememberedAffinities = std::size_t{1} << 18;
// Workers past the first 64 of a pool are remembered for no affinity (their calls go where
// a free worker is).
constexpr std::size_t kRememberedSlots = 64;

namespace {

thread_local std::optional<std::int64_t> this_threads_place;

}  // namespace

CallPlace::CallPlace(std::optional<std::int64_t> place) : previous_(this_threads_place) { this_threads_place = place; }

CallPlace::~CallPlace() { this_threads_place = previous_; }

std::optional<std::int64_t> CallPlace::current() { return this_threads_place; }

struct WorkerPool::Waiter {
  const std::string* frame = nullptr;
  std::int64_t id = 0;
  std::optional<std::size_t> affinity;
  std::optional<std::size_t> preferred;  // the slot its affinity names
  std::uint64_t warm = 0;                // the slots whose workers served its affinity
  std::size_t passed_over = 0;           // workers freed to waiters behind it
  bool urgent = false;                   // served before every waiting batch call
  std::optional<std::int64_t> place;     // its CallPlace
  Slot* slot = nullptr;  // the worker handed over (or queued behind), set under the pool's lock
  bool queued = false;   // behind the slot's running call: not yet its caller
  bool withdrawing = false;  // queued, and its worker asked to hand its request back
  // Its frame: not written, being written (by the thread that placed it behind a running call
  // or handed it the worker), written, or its write failed; `generation` is the worker's it
  // went to.
  enum class Frame { unsent, writing, sent, failed } frame_state = Frame::unsent;
  std::uint64_t generation = 0;
  bool interrupted = false;  // cancelled after the hand-over: the call stops its worker
  // Its own condition: a worker handed over, or its frame written, wakes this waiter alone
  // rather than every caller of the pool (32 queue threads looked again at each hand-over).
  std::condition_variable woken;
};

namespace {

std::uint64_t slot_bit(std::size_t index) { return index < kRememberedSlots ? std::uint64_t{1} << index : 0; }

}  // namespace

void WorkerPool::prefer(Waiter& me) {
  if (!me.affinity) return;
  me.preferred = *me.affinity % slots_.size();
  if (auto it = served_by_.find(*me.affinity); it != served_by_.end()) me.warm = it->second;
}

void WorkerPool::remember(const Waiter& me, Slot& slot) {
  slot.served_any = true;
  if (!me.affinity || slot_bit(slot.index) == 0) return;
  if (served_by_.size() >= kRememberedAffinities && !served_by_.contains(*me.affinity)) served_by_.clear();
  served_by_[*me.affinity] |= slot_bit(slot.index);
}

void WorkerPool::forget_worker(const Slot& slot) {
  const std::uint64_t bit = slot_bit(slot.index);
  if (bit == 0) return;
  for (auto it = served_by_.begin(); it != served_by_.end();) {
    it->second &= ~bit;
    it = it->second == 0 ? served_by_.erase(it) : std::next(it);
  }
}

bool WorkerPool::serves(const Waiter& w, const Slot& s) const {
  if (!w.affinity) return false;
  return w.warm != 0 ? (w.warm & slot_bit(s.index)) != 0 : w.preferred == s.index;
}

bool WorkerPool::may_take_another(const Waiter& me) const {
  if (me.warm == 0) return true;
  // Its workers serve their waiters first come first, so a waiter that keeps to them waits
  // only for the calls ahead of it there.
  std::size_t running = 0, ahead = 0;
  for (const auto& s : slots_) {
    if (!serves(me, *s) || s->pid <= 0) continue;
    // An urgent call does not wait behind a batch call queued at its worker (for the call
    // running there and that one too): it goes behind whichever running call frees first.
    if (me.urgent && s->queued != nullptr && !s->queued->urgent) continue;
    ++running;
    if (s->busy) ++ahead;
    if (s->queued != nullptr) ++ahead;
  }
  // Workers that are gone took their caches with them: any worker is as good.
  if (running == 0) return true;
  for (const Waiter* w : waiters_) {
    if (w == &me || (me.urgent && !w->urgent)) break;
    if (w->affinity && ((w->warm != 0 ? w->warm : slot_bit(*w->preferred)) & me.warm) != 0) ++ahead;
  }
  return ahead >= kCallsAheadBeforeAnotherWorker * running;
}

WorkerPool::Slot* WorkerPool::free_slot_for(const Waiter& w, const std::vector<bool>& claimed) const {
  const auto open = [&](const Slot& s) { return !s.busy && !claimed[s.index]; };
  // One of its own workers when one is free; else, where it may go to another, a running idle
  // worker, so workers are started only as the load needs them.
  for (auto& s : slots_)
    if (serves(w, *s) && open(*s) && s->pid > 0) return s.get();
  if (!may_take_another(w)) return nullptr;
  for (auto& s : slots_)
    if (open(*s) && s->pid > 0) return s.get();
  for (auto& s : slots_)
    if (open(*s)) return s.get();
  return nullptr;
}

WorkerPool::Slot* WorkerPool::free_slot_after_waiters(const Waiter& me) const {
  // Every waiter looks again whenever a worker is handed over; mostly none is free then.
  if (std::all_of(slots_.begin(), slots_.end(), [](const auto& s) { return s->busy; })) return nullptr;
  // The waiters ahead of this caller take their free workers first (for an urgent caller only
  // the urgent ones: the batch waits behind it).
  std::vector<bool> claimed(slots_.size(), false);
  for (const Waiter* w : waiters_) {
    if (w == &me || (me.urgent && !w->urgent)) break;
    if (Slot* s = free_slot_for(*w, claimed)) claimed[s->index] = true;
  }
  return free_slot_for(me, claimed);
}

bool WorkerPool::has_room_behind(const Slot& s) const {
  // Only once its caller's request is in the worker: requests are served in the order written.
  // A caller whose request the worker may still hand back would write it again, behind the
  // one placed there meanwhile: it waits for the worker's word first.
  return s.busy && s.pid > 0 && s.queued == nullptr && s.caller != nullptr && !s.caller->withdrawing &&
         s.caller->frame_state == Waiter::Frame::sent && s.caller->generation == s.generation;
}

WorkerPool::Slot* WorkerPool::slot_behind_for(const Waiter& w) const {
  for (auto& s : slots_)
    if (serves(w, *s) && has_room_behind(*s)) return s.get();
  if (!may_take_another(w)) return nullptr;
  for (auto& s : slots_)
    if (has_room_behind(*s)) return s.get();
  return nullptr;
}

std::vector<WorkerPool::Waiter*> WorkerPool::queue_behind_running_calls() {
  std::vector<Waiter*> placed;
  if (stopped_) return placed;
  // The waiters first come first, as for free workers: one that a free worker awaits keeps its
  // place for it.
  std::vector<bool> claimed(slots_.size(), false);
  for (auto it = waiters_.begin(); it != waiters_.end();) {
    Waiter* w = *it;
    if (Slot* s = free_slot_for(*w, claimed)) {
      claimed[s->index] = true;
      ++it;
      continue;
    }
    Slot* s = slot_behind_for(*w);
    if (s == nullptr) {
      ++it;
      continue;
    }
    s->queued = w;
    w->slot = s;
    w->queued = true;
    w->withdrawing = false;
    w->frame_state = Waiter::Frame::writing;
    w->generation = s->generation;
    remember(*w, *s);
    placed.push_back(w);
    it = waiters_.erase(it);
  }
  return placed;
}

void WorkerPool::place_behind_running_calls(std::unique_lock<std::mutex>& lock) {
  // The thread that made room writes the requests, while it runs: the waiters' own threads
  // would first have to be scheduled, which on a busy machine takes longer than a small file.
  for (auto placed = queue_behind_running_calls(); !placed.empty(); placed = queue_behind_running_calls()) {
    lock.unlock();
    std::vector<bool> written;
    for (Waiter* w : placed) written.push_back(write_to(*w->slot, w->generation, *w->frame));
    lock.lock();
    // A failed write: the waiter retires the worker and learns why, once it is its caller.
    for (std::size_t i = 0; i < placed.size(); ++i) {
      placed[i]->frame_state = written[i] ? Waiter::Frame::sent : Waiter::Frame::failed;
      placed[i]->woken.notify_one();
    }
    wake_waiters_if_one_is_free();
  }
}

void WorkerPool::wake_waiters_if_one_is_free() {
  // A waiter in the queue waits for a worker handed to it (whoever hands it over wakes it),
  // the stop, or a free worker it may take. Only the last two concern all of them, and with
  // every worker busy there is none to take.
  if (!stopped_ && std::all_of(slots_.begin(), slots_.end(), [](const auto& s) { return s->busy; })) return;
  for (Waiter* w : waiters_) w->woken.notify_one();
}

void WorkerPool::take(Waiter& me, Slot& slot) {
  slot.busy = true;
  slot.caller = &me;
  remember(me, slot);
}

bool WorkerPool::write_to(Slot& slot, std::uint64_t generation, std::string_view frame) {
  std::lock_guard writing(slot.writing);
  // A worker retired since: what was meant for it goes to the next one, by its new caller.
  if (slot.generation != generation || slot.to_worker < 0) return false;
  try {
    write_encoded_frame(slot.to_worker, frame);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

void WorkerPool::enqueue(Waiter& me) {
  // An urgent caller goes in after the urgent ones already waiting, ahead of the batch; a batch
  // caller with a place ahead of the first batch caller with a later place or none; a caller
  // taken back from behind a running call ahead of those that came after it.
  const auto later = [&](const Waiter* w) {
    if (me.urgent != w->urgent) return me.urgent;
    if (!me.urgent && me.place && (!w->place || *w->place > *me.place)) return true;
    return me.withdrawing && w->id > me.id && (me.urgent || me.place == w->place);
  };
  waiters_.insert(std::find_if(waiters_.begin(), waiters_.end(), later), &me);
}

std::optional<WorkerPool::Withdrawal> WorkerPool::withdrawal_for(const Slot& free) {
  // The call waiting longest behind a running one (the urgent first) that may leave it: not one
  // kept to that worker for what it holds of its affinity.
  Waiter* chosen = nullptr;
  Slot* at = nullptr;
  for (auto& s : slots_) {
    Waiter* q = s->queued;
    if (s.get() == &free || q == nullptr || q->withdrawing || s->pid <= 0) continue;
    if (q->frame_state != Waiter::Frame::sent || q->generation != s->generation) continue;
    if (serves(*q, *s) && !may_take_another(*q)) continue;
    if (chosen == nullptr || (q->urgent && !chosen->urgent) || (q->urgent == chosen->urgent && q->id < chosen->id)) {
      chosen = q;
      at = s.get();
    }
  }
  if (chosen == nullptr) return std::nullopt;
  chosen->withdrawing = true;
  return Withdrawal{at, at->generation, chosen->id};
}

void WorkerPool::take_back(Slot& slot) {
  Waiter* q = slot.queued;
  slot.queued = nullptr;
  q->queued = false;
  q->slot = nullptr;
  q->frame_state = Waiter::Frame::unsent;
  enqueue(*q);
  q->withdrawing = false;
  q->woken.notify_one();
}

WorkerPool::Slot& WorkerPool::acquire(Waiter& me) {
  std::unique_lock lock(mutex_);
  prefer(me);
  Slot* found = nullptr;
  if (!stopped_ && (found = free_slot_after_waiters(me)) != nullptr) {
    take(me, *found);
    return *found;
  }
  enqueue(me);
  const auto leave_queue = [&] {
    std::erase(waiters_, &me);
    // What it would have taken may be another waiter's now.
    wake_waiters_if_one_is_free();
  };
  try {
    // No worker is free: it may go in behind a running call.
    place_behind_running_calls(lock);
    while (true) {
      bool done = false;
      util::wait(me.woken, lock, [&] {
        // A worker handed over is this caller's once no write of its request is under way,
        // stopped or not (a queued caller's stays queued through a stop: its worker's caller
        // hands it over as it lets go).
        if (me.slot != nullptr) return done = !me.queued && me.frame_state != Waiter::Frame::writing;
        if (stopped_) return done = true;
        // A worker freed without a hand-over (its caller failed, or no waiter might take it
        // then) goes to the first waiter that may take it.
        return done = (found = free_slot_after_waiters(me)) != nullptr;
      });
      if (done) break;
    }
  } catch (...) {
    if (me.slot == nullptr) {
      leave_queue();
      throw;
    }
    me.woken.wait(lock, [&] { return me.frame_state != Waiter::Frame::writing; });
    if (me.queued) {
      // Cancelled while queued behind another call: it leaves at once rather than wait for that
      // call. The worker is told to drop the request, and whoever reads the worker next drops
      // its answer.
      Slot& slot = *me.slot;
      slot.queued = nullptr;
      const bool in_worker = me.frame_state == Waiter::Frame::sent && me.generation == slot.generation;
      if (in_worker) slot.abandoned.push_back(me.id);
      place_behind_running_calls(lock);
      if (in_worker) {
        lock.unlock();
        const std::string stop = encode_frame(message("stop", me.id));
        write_to(slot, me.generation, stop);
      }
      throw;
    }
    // Interrupted once a worker was already handed over: the call goes on and its cancellation
    // is seen there, so the worker's answer is read and the worker stays in step.
    me.interrupted = true;
  }
  if (me.slot != nullptr) {
    me.slot->caller = &me;
    return *me.slot;
  }
  if (stopped_) {
    leave_queue();
    throw std::runtime_error("The analysis workers are stopped");
  }
  std::erase(waiters_, &me);
  take(me, *found);
  // The waiters behind it looked with this one ahead: they need not look again.
  return *found;
}

void WorkerPool::release(Slot& slot, bool place_behind) {
  Waiter* next = nullptr;
  std::optional<Withdrawal> withdrawal;
  {
    std::unique_lock lock(mutex_);
    slot.caller = nullptr;
    if (Waiter* queued = slot.queued; queued != nullptr) {
      // The call queued behind is the worker's next: its caller takes the worker over, with
      // its request already in it (or, when the worker was retired, to write again).
      slot.queued = nullptr;
      queued->queued = false;
      slot.caller = queued;
      queued->woken.notify_one();
      if (place_behind) place_behind_running_calls(lock);
    } else if (!stopped_ && slot.pid > 0 && !waiters_.empty()) {
      // The worker answered and is well: it goes straight to a waiter, with its request: the
      // first that prefers it, else the first that may take another worker than its own
      // (none may: it rests). A waiter passed over kPassedOverWorkers times as often as there
      // are workers takes the next one whatever its preference where it may take another, so
      // none waits for long (one that keeps to its own workers waits only for their queue).
      // The urgent waiters choose first, among themselves, then the batch.
      // A worker that has served nothing yet (just started) holds nothing for any of them: it
      // goes to the first that may take it, so that a batch's first call gets the first worker.
      const auto choose = [&](std::deque<Waiter*>::iterator first, std::deque<Waiter*>::iterator last) {
        if (first == last) return last;
        if (((*first)->passed_over >= kPassedOverWorkers * slots_.size() || !slot.served_any) &&
            may_take_another(**first))
          return first;
        auto it = std::find_if(first, last, [&](const Waiter* w) { return serves(*w, slot); });
        if (it == last) it = std::find_if(first, last, [&](const Waiter* w) { return may_take_another(*w); });
        return it;
      };
      const auto batch = std::find_if(waiters_.begin(), waiters_.end(), [](const Waiter* w) { return !w->urgent; });
      auto chosen = choose(waiters_.begin(), batch);
      if (chosen == batch) chosen = choose(batch, waiters_.end());
      if (chosen != waiters_.end()) {
        for (auto it = waiters_.begin(); it != chosen; ++it) ++(*it)->passed_over;
        next = *chosen;
        waiters_.erase(chosen);
        next->slot = &slot;
        next->frame_state = Waiter::Frame::writing;
        next->generation = slot.generation;
        slot.caller = next;
        remember(*next, slot);
      } else {
        slot.busy = false;
      }
    } else {
      slot.busy = false;
    }
    // Left free while a call waits behind a long one elsewhere: that call is asked back, to
    // come here (its request is still in the other worker until that one hands it back).
    if (!slot.busy && !stopped_ && slot.pid > 0) withdrawal = withdrawal_for(slot);
    wake_waiters_if_one_is_free();
  }
  if (withdrawal) {
    // A failed write: that worker is gone, and the call goes to its replacement as ever.
    write_to(*withdrawal->slot, withdrawal->generation, encode_frame(message("withdraw", withdrawal->id)));
  }
  if (next != nullptr) {
    // A failed write: the waiter retires the worker and learns why.
    const bool ok = write_to(slot, next->generation, *next->frame);
    std::unique_lock lock(mutex_);
    next->frame_state = ok ? Waiter::Frame::sent : Waiter::Frame::failed;
    next->woken.notify_one();
    if (place_behind) place_behind_running_calls(lock);
  }
  // A stop waits for every worker to be let go.
  free_.notify_all();
}

bool WorkerPool::stopped() const {
  std::lock_guard lock(mutex_);
  return stopped_;
}

void WorkerPool::spawn(Slot& slot) {
  if (std::exception_ptr failed = spawn_all({&slot}).front()) std::rethrow_exception(failed);
}

std::vector<std::exception_ptr> WorkerPool::spawn_all(const std::vector<Slot*>& slots,
                                                      const std::function<void(std::size_t)>& started) {
  // Per slot: the pool's ends of its two pipes, and the worker's (above the fixed numbers).
  struct Pipes {
    int to_worker = -1, from_worker = -1, child_in = -1, child_out = -1;
    void close_all() {
      for (int* fd : {&to_worker, &from_worker, &child_in, &child_out}) close_fd(*fd);
    }
  };
  const auto open_pipes = [](Pipes& p) {
    int req[2], ans[2];
    if (::pipe2(req, O_CLOEXEC) != 0) os_error("pipe");
    p.to_worker = req[1];
    p.child_in = req[0];
    if (::pipe2(ans, O_CLOEXEC) != 0) os_error("pipe");
    p.from_worker = ans[0];
    p.child_out = ans[1];
    // Room for a whole request or answer of a usual file in each pipe: with the default 64
    // KiB the writer stalls on every chunk until the other side is scheduled to read it, and
    // on a busy machine those wake-ups leave the worker idle. The system may grant less.
    for (int fd : {req[1], ans[1]}) ::fcntl(fd, F_SETPIPE_SZ, kPipeBytes);
    p.child_in = above_fixed(p.child_in);
    p.child_out = above_fixed(p.child_out);
  };
  std::vector<std::exception_ptr> failed(slots.size());
  std::vector<Pipes> pipes(slots.size());
  for (std::size_t i = 0; i < slots.size(); ++i) {
    try {
      open_pipes(pipes[i]);
    } catch (...) {
      failed[i] = std::current_exception();
      pipes[i].close_all();
    }
  }
  std::vector<bool> fresh(slots.size(), false);
  {
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < slots.size(); ++i) fresh[i] = std::exchange(slots[i]->start_fresh, false);
  }
  std::vector<std::pair<int, int>> ends;
  std::vector<std::size_t> forking;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (failed[i]) continue;
    forking.push_back(i);
    if (!fresh[i]) ends.emplace_back(pipes[i].child_in, pipes[i].child_out);
  }
  std::vector<bool> forked(slots.size(), false);
  std::vector<pid_t> pids(slots.size(), 0);
  std::vector<bool> installed(slots.size(), false);
  const auto install = [&](std::size_t i) {
    Pipes& p = pipes[i];
    close_fd(p.child_in);
    close_fd(p.child_out);
    {
      std::lock_guard lock(mutex_);
      std::lock_guard writing(slots[i]->writing);
      slots[i]->pid = pids[i];
      slots[i]->to_worker = p.to_worker;
      slots[i]->from_worker = p.from_worker;
      slots[i]->forked = forked[i];
      slots[i]->answered = 0;
    }
    installed[i] = true;
    if (started) started(i);
  };
  if (warm_parent_ && ends.size() > 1) {
    std::vector<std::size_t> asked;  // the slots of `ends`, in their order
    for (std::size_t i : forking)
      if (!fresh[i]) asked.push_back(i);
    const std::vector<pid_t> from_parent = warm_parent_->fork_workers(ends, [&](std::size_t k, pid_t pid) {
      pids[asked[k]] = pid;
      forked[asked[k]] = true;
      install(asked[k]);
    });
    for (std::size_t k = 0; k < asked.size(); ++k) pids[asked[k]] = from_parent[k];
  }
  for (std::size_t i : forking) {
    if (installed[i]) continue;
    Pipes& p = pipes[i];
    try {
      // A worker of a parent lost while it forked may hold the ends it was sent: the slot's
      // worker gets pipes of its own (closing those ends ends such a worker too), from the
      // parent started again or, lost once more, as a program.
      const auto renew = [&] {
        p.close_all();
        open_pipes(p);
      };
      if (pids[i] == 0 && warm_parent_ && !fresh[i]) pids[i] = warm_parent_->fork_worker(p.child_in, p.child_out);
      if (pids[i] < 0) {
        renew();
        pids[i] = warm_parent_ ? warm_parent_->fork_worker(p.child_in, p.child_out) : 0;
        if (pids[i] < 0) renew();
      }
      forked[i] = pids[i] > 0;
      if (pids[i] <= 0) {
        pids[i] = start_program(options_, kWorkerModeWord, {{p.child_in, kRequestFd}, {p.child_out, kAnswerFd}},
                                fresh[i]);
      }
    } catch (...) {
      failed[i] = std::current_exception();
      p.close_all();
      continue;
    }
    install(i);
  }
  return failed;
}

void WorkerPool::start_workers(std::size_t count) {
  std::lock_guard lock(mutex_);
  if (stopped_) return;
  const std::size_t wanted = std::min(count, slots_.size());
  // Asked again with every worker started (each request naming a repository asks): no thread.
  if (!starting_ && started_locked() >= wanted) return;
  start_wanted_ = std::max(start_wanted_, wanted);
  if (starting_) return;
  starting_ = true;
  std::vector<Slot*> held = hold_slots_to_start_locked();
  // One that ran before has let go of the lock for the last time: it ends at once.
  if (starter_.joinable()) starter_.join();
  try {
    starter_ = std::thread([this, held] { start_wanted_workers(held); });
  } catch (const std::system_error&) {
    // No thread to be had: the calls start their workers themselves.
    for (Slot* s : held) s->busy = false;
    start_wanted_ = 0;
    starting_ = false;
    wake_waiters_if_one_is_free();
  }
}

std::size_t WorkerPool::workers_started() const {
  std::lock_guard lock(mutex_);
  return started_locked();
}

std::size_t WorkerPool::started_locked() const {
  // A slot a caller holds has its worker, or is starting it.
  return static_cast<std::size_t>(
      std::count_if(slots_.begin(), slots_.end(), [](const auto& s) { return s->busy || s->pid > 0; }));
}

std::vector<WorkerPool::Slot*> WorkerPool::hold_slots_to_start_locked() {
  const std::size_t started = started_locked();
  // Held as a caller would hold them while it starts their workers: no call takes them
  // meanwhile.
  std::vector<Slot*> starting;
  for (auto& s : slots_)
    if (started + starting.size() < start_wanted_ && !s->busy && s->pid <= 0) starting.push_back(s.get());
  for (Slot* s : starting) s->busy = true;
  return starting;
}

void WorkerPool::start_wanted_workers(std::vector<Slot*> held) {
  std::unique_lock lock(mutex_);
  std::vector<Slot*> starting = std::move(held);
  while (true) {
    // More may be wanted since (a later start_workers asked for more while these started).
    if (starting.empty() && !stopped_) starting = hold_slots_to_start_locked();
    if (starting.empty()) break;
    const bool stopped_before = stopped_;
    lock.unlock();
    if (stopped_before) {
      // Stopped before these started: their slots go back as a caller's whose start failed.
      for (std::size_t i = 0; i < starting.size(); ++i) release(*starting[i], i + 1 == starting.size());
      lock.lock();
      break;
    }
    // Each to the first waiter that may take it, as a worker that has answered, as soon as it
    // runs. None goes in behind a call of these before all are handed over: the waiter after
    // the first would wait behind it in the first worker up while the next one came free, and
    // a batch's first two calls are its two largest files.
    std::vector<bool> released(starting.size(), false);
    std::size_t released_count = 0;
    const auto hand_over = [&](std::size_t i) {
      released[i] = true;
      ++released_count;
      release(*starting[i], released_count == starting.size());
    };
    const std::vector<std::exception_ptr> failed = spawn_all(starting, hand_over);
    for (std::size_t i = 0; i < starting.size(); ++i)
      if (!released[i]) hand_over(i);
    starting.clear();
    lock.lock();
    if (std::any_of(failed.begin(), failed.end(), [](const std::exception_ptr& e) { return e != nullptr; })) {
      try {
        std::rethrow_exception(*std::find_if(failed.begin(), failed.end(), [](const auto& e) { return e != nullptr; }));
      } catch (const std::exception& e) {
        spdlog::debug("An analysis worker could not be started ahead of its calls: {}", e.what());
      }
      break;
    }
  }
  start_wanted_ = 0;
  starting_ = false;
}

std::string WorkerPool::retire(Slot& slot, bool kill) {
  pid_t pid;
  {
    std::lock_guard lock(mutex_);
    pid = slot.pid;
  }
  // Killed first: a request being written behind the running call then fails at once.
  if (kill && pid > 0) ::kill(pid, SIGKILL);
  {
    // The request pipe closing ends a healthy worker by itself; give it the grace to do so.
    std::lock_guard lock(mutex_);
    std::lock_guard writing(slot.writing);
    close_fd(slot.to_worker);
    ++slot.generation;
    slot.abandoned.clear();
  }
  int status = 0;
  bool reaped = false;
  if (pid > 0) {
    auto deadline = Clock::now() + options_.grace;
    while (true) {
      pid_t r = ::waitpid(pid, &status, WNOHANG);
      if (r == pid || (r < 0 && errno != EINTR)) {
        reaped = r == pid;
        break;
      }
      if (r == 0 && Clock::now() >= deadline) {
        ::kill(pid, SIGKILL);
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        reaped = true;
        break;
      }
      if (r == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  close_fd(slot.from_worker);
  {
    std::lock_guard lock(mutex_);
    slot.pid = -1;
    // The worker started next in this slot holds nothing of what this one read.
    slot.served_any = false;
    slot.forked = false;
    slot.answered = 0;
    slot.ended_status = reaped ? std::optional<int>(status) : std::nullopt;
    forget_worker(slot);
    // A waiter that kept to this worker may take any free one now.
    wake_waiters_if_one_is_free();
  }
  return reaped ? describe_status(status, options_, false) : "The analysis process ended unexpectedly";
}

std::exception_ptr WorkerPool::lost(Slot& slot, bool kill) {
  bool forked, first_call;
  {
    std::lock_guard lock(mutex_);
    forked = slot.forked;
    first_call = slot.answered == 0;
  }
  const bool held_state = forked || !first_call;
  const std::string why = retire(slot, kill);
  std::optional<int> status;
  {
    std::lock_guard lock(mutex_);
    status = slot.ended_status;
  }
  const bool of_itself = status && ended_of_itself(*status);
  const bool out_of_memory = status && WIFEXITED(*status) && WEXITSTATUS(*status) == kOutOfMemoryExit;
  return std::make_exception_ptr(
      WorkerLost(why, out_of_memory, of_itself && held_state, of_itself && forked && first_call));
}

void WorkerPool::check_resident(Slot& slot, const Value* reported) {
  std::optional<std::size_t> bound = options_.resident_limit_bytes;
  if (!kAddressSpaceLimitWorks && options_.memory_limit_bytes)
    bound = bound ? std::min(*bound, *options_.memory_limit_bytes) : *options_.memory_limit_bytes;
  if (!bound) return;
  // Its size between files, as the worker took it before answering: by now it may be reading
  // the call queued behind. A call it holds then goes to its replacement.
  const std::size_t resident = reported != nullptr && reported->kind() == Value::Kind::integer && reported->as_int() >= 0
                                   ? static_cast<std::size_t>(reported->as_int())
                                   : resident_bytes(slot.pid);
  if (resident <= *bound) return;
  spdlog::debug("Analysis process {} replaced: {} MiB resident after it answered, past its bound of {} MiB",
                slot.pid, resident >> 20, *bound >> 20);
  retire(slot, true);
}

Value WorkerPool::call(const Value& request, std::optional<std::size_t> affinity, CallPriority priority) {
  check_interrupted();
  std::int64_t id;
  {
    std::lock_guard lock(mutex_);
    id = ++next_id_;
  }
  const std::string frame = encode_frame(message("call", id, {request}));
  Waiter me;
  me.frame = &frame;
  me.id = id;
  me.affinity = affinity;
  me.urgent = priority == CallPriority::urgent;
  me.place = CallPlace::current();
  Slot& slot = acquire(me);
  struct Release {
    WorkerPool* pool;
    Slot* slot;
    ~Release() { pool->release(*slot); }
  } release{this, &slot};

  // A wake left over from an earlier call (a cancel that came as it ended) is not this one's.
  slot.drop_stale_wake();
  bool retried = false, parent_suspect = false;
  while (true) {
    if (stopped()) {
      // Stopped between taking the worker and using it: the stop left this worker to its caller.
      if (slot.pid > 0) retire(slot, true);
      throw std::runtime_error("The analysis workers are stopped");
    }
    try {
      Value answer = attempt(slot, me, frame);
      if (parent_suspect && warm_parent_) {
        spdlog::debug("A call its forked worker lost at its first was answered by a fresh one: the warm parent is "
                      "replaced");
        warm_parent_->replace();
      }
      return answer;
    } catch (const WorkerLost& e) {
      if (retried || !e.worth_a_fresh_try) throw;
      spdlog::debug("A call goes to a fresh analysis process: {}", e.what());
      retried = true;
      parent_suspect = e.fork_lost_on_first_call;
      std::lock_guard lock(mutex_);
      slot.start_fresh = true;
      me.frame_state = Waiter::Frame::unsent;
      // A call queued behind this one in the lost worker does not wait for the second try: it
      // goes back among the waiters, to the first worker that may take it.
      if (slot.queued != nullptr && slot.queued->frame_state != Waiter::Frame::writing) {
        take_back(slot);
        wake_waiters_if_one_is_free();
      }
    }
  }
}

Value WorkerPool::attempt(Slot& slot, Waiter& me, const std::string& frame) {
  const std::int64_t id = me.id;
  bool write = false, failed = false;
  {
    std::lock_guard lock(mutex_);
    // Written to a worker retired since (the call ahead of it failed, or its worker was
    // replaced for its size): the request goes to the next one, nothing of it lost.
    write = me.frame_state == Waiter::Frame::unsent || me.generation != slot.generation;
    failed = !write && me.frame_state == Waiter::Frame::failed;
  }
  if (failed) std::rethrow_exception(lost(slot, true));
  if (write) {
    if (slot.pid <= 0) spawn(slot);
    std::uint64_t generation;
    {
      std::lock_guard lock(mutex_);
      generation = me.generation = slot.generation;
      me.frame_state = Waiter::Frame::writing;
    }
    if (!write_to(slot, generation, frame)) {
      // The worker is gone (it died since its last call): its end says why.
      std::rethrow_exception(lost(slot, true));
    }
    std::unique_lock lock(mutex_);
    me.frame_state = Waiter::Frame::sent;
    place_behind_running_calls(lock);
  }

  const int wake = slot.wake;
  WakeOnCancel on_cancel([&slot] { slot.wake_caller(); });
  if (me.interrupted) slot.wake_caller();
  const auto deadline = Clock::now() + options_.time_limit;
  std::optional<Clock::time_point> stop_deadline;  // set once the call is cancelled
  while (true) {
    auto until = stop_deadline ? *stop_deadline : deadline;
    auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) {
      if (stop_deadline) {
        retire(slot, true);
        detail::throw_interrupted();
      }
      retire(slot, true);
      throw WorkerFailed(describe_status(0, options_, true));
    }
    pollfd fds[2] = {{slot.from_worker, POLLIN, 0}, {wake, POLLIN, 0}};
    int n = ::poll(fds, 2, static_cast<int>(std::min<long long>(left, 60000)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) os_error("poll");
    if (fds[1].revents & POLLIN) {
      std::uint64_t count;
      [[maybe_unused]] auto r = ::read(wake, &count, sizeof count);
      if (stopped()) {
        retire(slot, true);
        throw std::runtime_error("The analysis workers are stopped");
      }
      if (!stop_deadline) {
        // Take the flag off the token now; the interruption is raised once the worker has
        // let go of the request (or been killed).
        current_token()->test_and_clear();
        stop_deadline = Clock::now() + options_.grace;
        try {
          write_frame(slot.to_worker, message("stop", id));
        } catch (const std::system_error&) {
          retire(slot, true);
          detail::throw_interrupted();
        }
      }
      continue;
    }
    if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;

    std::optional<Value> answer;
    try {
      answer = read_frame(slot.from_worker);
    } catch (const std::exception&) {
      answer.reset();
    }
    if (answer && answer->is_sequential() && answer->items().size() == 2 &&
        answer->items()[1].kind() == Value::Kind::integer &&
        (is_kw(answer->items()[0], "withdrawn") || is_kw(answer->items()[0], "kept"))) {
      // What the worker did with a call it was asked to hand back.
      const std::int64_t of = answer->items()[1].as_int();
      const bool withdrawn = is_kw(answer->items()[0], "withdrawn");
      std::unique_lock lock(mutex_);
      if (of == id) {
        if (withdrawn) {
          // Handed back, but this worker came to this call first: it goes in again (none ran
          // it), before any call is placed behind it.
          if (stop_deadline) detail::throw_interrupted();
          const std::uint64_t generation = me.generation;
          lock.unlock();
          if (!write_to(slot, generation, frame)) std::rethrow_exception(lost(slot, true));
          lock.lock();
        }
        me.withdrawing = false;
        place_behind_running_calls(lock);
        continue;
      }
      if (!withdrawn) continue;
      // No answer comes for it from here: the caller that left does not wait for one, and the
      // one still queued waits for the worker that came free.
      std::erase(slot.abandoned, of);
      if (slot.queued != nullptr && slot.queued->id == of) {
        take_back(slot);
        place_behind_running_calls(lock);
        wake_waiters_if_one_is_free();
      }
      continue;
    }
    if (answer && answer->is_sequential() && answer->items().size() >= 2 &&
        answer->items()[1] != Value(static_cast<long long>(id)) && answer->items()[1].kind() == Value::Kind::integer) {
      // The answer to a call whose caller left while it was queued here: dropped.
      std::lock_guard lock(mutex_);
      if (auto at = std::find(slot.abandoned.begin(), slot.abandoned.end(), answer->items()[1].as_int());
          at != slot.abandoned.end()) {
        slot.abandoned.erase(at);
        continue;
      }
    }
    if (!answer || !answer->is_sequential() || answer->items().size() < 2 ||
        answer->items()[1] != Value(static_cast<long long>(id))) {
      std::exception_ptr why = lost(slot, answer.has_value());
      if (stop_deadline) detail::throw_interrupted();
      std::rethrow_exception(why);
    }
    const auto& items = answer->items();
    if (stop_deadline) {
      // Cancelled: whatever the worker answered, the caller is interrupted; the worker stays.
      detail::throw_interrupted();
    }
    if (is_kw(items[0], "ok") && (items.size() == 3 || items.size() == 4)) {
      {
        std::lock_guard lock(mutex_);
        ++slot.answered;
      }
      check_resident(slot, items.size() == 4 ? &items[3] : nullptr);
      return items[2];
    }
    if (is_kw(items[0], "error") && items.size() == 3 && items[2].kind() == Value::Kind::string) {
      {
        std::lock_guard lock(mutex_);
        ++slot.answered;
      }
      throw WorkerFailed(items[2].as_string());
    }
    retire(slot, true);
    throw WorkerFailed("The analysis process answered what it was not asked");
  }
}

void WorkerPool::stop() {
  std::thread starter;
  {
    std::lock_guard lock(mutex_);
    if (stopped_) return;
    stopped_ = true;
    starter = std::move(starter_);
  }
  // A worker it is starting now is let go with the idle ones below.
  if (starter.joinable()) starter.join();
  std::vector<Slot*> idle;
  {
    std::unique_lock lock(mutex_);
    for (auto& s : slots_) {
      if (s->busy) {
        // Its caller retires the worker itself.
        s->wake_caller();
      } else if (s->pid > 0) {
        s->busy = true;
        idle.push_back(s.get());
      }
    }
    wake_waiters_if_one_is_free();
  }
  // Close every request pipe first, so the workers end side by side within one grace.
  for (Slot* s : idle) close_fd(s->to_worker);
  for (Slot* s : idle) retire(*s, false);
  if (warm_parent_) warm_parent_->stop();
  std::unique_lock lock(mutex_);
  for (Slot* s : idle) s->busy = false;
  free_.wait(lock, [&] {
    return std::none_of(slots_.begin(), slots_.end(), [](const auto& s) { return s->busy; });
  });
}

// ---------------------------------------------------------------------------------------------
// The worker side

std::optional<WorkerArguments> worker_arguments(int argc, const char* const* argv) {
  if (argc < 4) return std::nullopt;
  WorkerArguments out;
  out.warm_parent = std::strcmp(argv[1], kWarmParentModeWord) == 0;
  if (!out.warm_parent && std::strcmp(argv[1], kWorkerModeWord) != 0) return std::nullopt;
  // A byte count, or "-" for none.
  const auto bytes = [](const std::string& word, std::optional<std::size_t>& into) {
    if (word == "-") return true;
    if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos) return false;
    try {
      into = static_cast<std::size_t>(std::stoull(word));
    } catch (const std::exception&) {
      return false;
    }
    return true;
  };
  if (!bytes(argv[2], out.memory_limit_bytes) || !bytes(argv[3], out.shed_resident_bytes)) return std::nullopt;
  for (int i = 4; i < argc; ++i) out.arguments.emplace_back(argv[i]);
  return out;
}

namespace {
// What may stay free in the heap after a purge (other threads free as it runs), and how often a
// purge that left more is tried again, 250 us apart.
constexpr std::size_t kFreeLeftAfterPurge = std::size_t{2} << 20;
constexpr int kPurgeAttempts = 20;
}  // namespace

std::size_t ready_free_pages(std::size_t bytes, const std::function<bool()>& stop) {
  // Blocks of a megabyte: below the size the allocator serves from an arena of its own, so the
  // pages go back to the heap the process's small and large blocks are carved from.
  constexpr std::size_t kBlock = std::size_t{1} << 20;
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  std::vector<char*> blocks;
  blocks.reserve(bytes / kBlock);
  for (std::size_t done = 0; done + kBlock <= bytes && !(stop && stop()); done += kBlock) {
    auto* block = static_cast<char*>(std::malloc(kBlock));
    if (block == nullptr) break;
    // A byte a page is written, not zeroes (which the compiler may turn into an allocation
    // known to be zero, touching nothing); the barrier keeps the writes from being dropped.
    for (std::size_t at = 0; at < kBlock; at += page) block[at] = 1;
    asm volatile("" : : "r"(block) : "memory");
    blocks.push_back(block);
  }
  for (char* block : blocks) std::free(block);
  return blocks.size() * kBlock;
}

void start_returning_free_memory_in_background() {
  bool on = true;
  if (mallctl != nullptr) mallctl("background_thread", nullptr, nullptr, &on, sizeof on);
}

void return_free_memory() {
  if (mallctl != nullptr) {
    // This thread's cached blocks back to their arenas, then every arena's free pages out.
    mallctl("thread.tcache.flush", nullptr, nullptr, nullptr, 0);
    // A purge passes over an arena that another thread (the allocator's background thread)
    // is purging at that moment, and that thread lets go only the share its decay is due:
    // 16 MB and more of a round stayed resident. So purge again, briefly, while free pages
    // are left.
    static const std::size_t page = [] {
      std::size_t bytes = 4096;
      std::size_t size = sizeof bytes;
      mallctl("arenas.page", &bytes, &size, nullptr, 0);
      return bytes;
    }();
    for (int attempt = 0;; ++attempt) {
      mallctl("arena.4096.purge", nullptr, nullptr, nullptr, 0);  // 4096: every arena
      std::uint64_t epoch = 1;
      std::size_t epoch_size = sizeof epoch;
      mallctl("epoch", &epoch, &epoch_size, &epoch, epoch_size);
      std::size_t dirty_pages = 0;
      std::size_t size = sizeof dirty_pages;
      if (mallctl("stats.arenas.4096.pdirty", &dirty_pages, &size, nullptr, 0) != 0) return;
      if (dirty_pages * page < kFreeLeftAfterPurge || attempt == kPurgeAttempts) return;
      std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
  }
  ::malloc_trim(0);
}

namespace {

// The figure of a "Name:   N kB" line of smaps, or nothing for a line of another field.
std::optional<std::size_t> smaps_kb(std::string_view line, std::string_view name) {
  if (line.size() <= name.size() || !line.starts_with(name) || line[name.size()] != ':') return std::nullopt;
  line.remove_prefix(name.size() + 1);
  const auto digits = line.find_first_not_of(' ');
  if (digits == std::string_view::npos) return std::nullopt;
  std::size_t kb = 0;
  const auto [end, error] = std::from_chars(line.data() + digits, line.data() + line.size(), kb);
  if (error != std::errc{} || end == line.data() + digits) return std::nullopt;
  return kb;
}

}  // namespace

std::size_t release_mapped_file_pages() {
  struct Mapping {
    std::uintptr_t begin = 0, end = 0;
    bool releasable = false;
    std::size_t resident_kb = 0, own_kb = 0;
  };
  std::vector<Mapping> mappings;
  // Read whole and split in place: a large program has hundreds of mappings of some twenty
  // lines each, and reading them a line at a time with a formatted scan of each was most of the
  // instructions of a server's start.
  std::string text;
  if (const int fd = ::open("/proc/self/smaps", O_RDONLY | O_CLOEXEC); fd >= 0) {
    char buffer[65536];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR);) {
      if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
  }
  for (std::size_t at = 0; at < text.size();) {
    const auto line_end = std::min(text.find('\n', at), text.size());
    const std::string_view line(text.data() + at, line_end - at);
    at = line_end + 1;
    // A mapping's first line: "begin-end perms offset device inode [path]"; its fields follow.
    const auto dash = line.find('-');
    const auto space = line.find(' ');
    if (dash != std::string_view::npos && space != std::string_view::npos && dash < space &&
        line.find_first_not_of("0123456789abcdef") == dash) {
      Mapping m;
      std::from_chars(line.data(), line.data() + dash, m.begin, 16);
      std::from_chars(line.data() + dash + 1, line.data() + space, m.end, 16);
      const std::string_view perms = line.substr(space + 1, 4);
      const auto slash = line.find('/');
      // Read-only, private, of a file: never written, so each page is the file's.
      m.releasable = perms.size() == 4 && perms[1] != 'w' && perms[3] == 'p' && slash != std::string_view::npos;
      mappings.push_back(m);
      continue;
    }
    if (mappings.empty()) continue;
    if (const auto kb = smaps_kb(line, "Rss")) mappings.back().resident_kb = *kb;
    // Pages copied on a write (relocations, before the mapping was made read-only): the
    // file no longer holds them.
    else if (const auto own = smaps_kb(line, "Anonymous")) mappings.back().own_kb = *own;
  }
  std::size_t released = 0;
  for (const auto& m : mappings) {
    if (!m.releasable || m.resident_kb == 0 || m.own_kb != 0) continue;
    if (::madvise(reinterpret_cast<void*>(m.begin), m.end - m.begin, MADV_DONTNEED) == 0)
      released += m.resident_kb * 1024;
  }
  return released;
}

void flush_thread_cache() {
  if (mallctl != nullptr) mallctl("thread.tcache.flush", nullptr, nullptr, nullptr, 0);
}

ShedLook shed_past_bound(const Shedding& shedding) {
  ShedLook look;
  // Every reading follows the last change: a shed_one that sheds nothing changes nothing.
  const auto resident = [&] {
    look.resident = shedding.resident ? shedding.resident() : resident_bytes(::getpid());
    return look.resident;
  };
  if (resident() <= shedding.bound) return look;
  // What is free may be all that is over.
  return_free_memory();
  while (resident() > shedding.bound && shedding.shed_one && shedding.shed_one()) {
    ++look.shed;
    return_free_memory();
  }
  return look;
}

namespace {

struct QueuedCall {
  std::int64_t id = 0;
  Value request;
  // A stop came before the call was taken: it is answered `cancelled` without running.
  bool stopped = false;
};

struct Inbox {
  std::mutex mutex;
  std::condition_variable ready;
  std::deque<QueuedCall> calls;
  std::int64_t current = 0;
  CancellationTokenPtr current_token;
};

// The inbox of this process when it serves as a worker.
Inbox* serving = nullptr;
// Held for each frame written to the answer pipe: the reader thread answers a withdrawal while
// the serving thread may be answering a call.
std::mutex answer_writing;

[[noreturn]] void quit(int code) {
  // No static destructors, no flushing of anything shared with the parent.
  ::_exit(code);
}

void read_requests(Inbox& inbox) {
  while (true) {
    std::optional<Value> frame;
    try {
      frame = read_frame(kRequestFd);
    } catch (...) {
      quit(2);
    }
    // The parent let go of this worker (or ended): stop now, mid-request or not.
    if (!frame) quit(0);
    if (!frame->is_sequential() || frame->items().size() < 2 || frame->items()[1].kind() != Value::Kind::integer)
      quit(2);
    const auto& items = frame->items();
    std::int64_t id = items[1].as_int();
    std::lock_guard lock(inbox.mutex);
    if (is_kw(items[0], "call") && items.size() == 3) {
      inbox.calls.push_back(QueuedCall{id, items[2], false});
      inbox.ready.notify_one();
    } else if (is_kw(items[0], "withdraw")) {
      // A call not taken yet is handed back (the parent gives it to a worker that came free);
      // one taken is kept and answered as ever. Either way the parent hears which.
      const auto at = std::find_if(inbox.calls.begin(), inbox.calls.end(),
                                   [&](const QueuedCall& queued) { return queued.id == id; });
      const bool withdrawn = at != inbox.calls.end();
      if (withdrawn) inbox.calls.erase(at);
      std::lock_guard writing(answer_writing);
      try {
        write_frame(kAnswerFd, message(withdrawn ? "withdrawn" : "kept", id));
      } catch (...) {
        quit(2);
      }
    } else if (is_kw(items[0], "stop")) {
      if (inbox.current == id && inbox.current_token) inbox.current_token->cancel();
      // The serving thread has not taken the call yet; run, it would hold the worker past the
      // caller's grace and get it killed.
      for (auto& queued : inbox.calls)
        if (queued.id == id) queued.stopped = true;
    } else {
      quit(2);
    }
  }
}

}  // namespace

std::size_t calls_waiting() {
  if (serving == nullptr) return 0;
  std::lock_guard lock(serving->mutex);
  return serving->calls.size();
}

void set_memory_ceiling(std::size_t bytes, void (*exceeded)()) {
  static std::atomic<void (*)()> on_exceeded{nullptr};
  const bool watching = on_exceeded.exchange(exceeded) != nullptr;
  std::set_new_handler([] { on_exceeded.load()(); });
  if (kAddressSpaceLimitWorks) {
    rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    ::setrlimit(RLIMIT_AS, &limit);
    return;
  }
  static std::atomic<std::size_t> ceiling{0};
  ceiling = bytes;
  if (watching) return;
  std::thread([] {
    for (;;) {
      if (resident_bytes(::getpid()) > ceiling.load()) on_exceeded.load()();
      std::this_thread::sleep_for(kResidentWatchInterval);
    }
  }).detach();
}

void allocation_failed() {
  if (const std::new_handler handler = std::get_new_handler()) handler();
  throw std::bad_alloc();
}

namespace {

static_assert(std::char_traits<char>::length(kWarmParentModeWord) == std::char_traits<char>::length(kWorkerModeWord),
              "a forked worker writes its mode word over its parent's");

std::size_t thread_count() {
  std::size_t n = 0;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator("/proc/self/task", ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec))
    ++n;
  return ec ? 0 : n;
}

// Whether this process runs on one thread alone. A thread that a warm-up's review joined has
// ended, but the system may list it for a moment after the join returned: such a thread is
// waited for, a few milliseconds at most, rather than have the fork refused.
bool single_threaded() {
  for (int tries = 0; tries < 20; ++tries) {
    const std::size_t n = thread_count();
    if (n == 1) return true;
    if (n == 0) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(250));
  }
  return false;
}

// The word after the program's name on this process's command line: the words lie one after
// another from the name on. Whichever program serves, it serves as its command line says.
char* mode_word() { return program_invocation_name + std::strlen(program_invocation_name) + 1; }
bool started_as_warm_parent() { return std::strcmp(mode_word(), kWarmParentModeWord) == 0; }

// In a worker just forked: its command line names it a worker, as one started as a program.
void name_as_worker() {
  if (started_as_warm_parent()) std::memcpy(mode_word(), kWorkerModeWord, std::strlen(kWorkerModeWord));
}

// In a worker just forked: its request and answer pipes (as the parent received them) in their
// places, the parent's channel closed.
void take_pipes(int channel, int request_end, int answer_end) {
  const int in = ::fcntl(request_end, F_DUPFD, kAnswerFd + 1);
  const int out = ::fcntl(answer_end, F_DUPFD, kAnswerFd + 1);
  if (in < 0 || out < 0) quit(2);
  ::close(request_end);
  ::close(answer_end);
  ::close(channel);
  if (::dup2(in, kRequestFd) < 0 || ::dup2(out, kAnswerFd) < 0) quit(2);
  ::close(in);
  ::close(out);
}

// The warm parent's life: warms up, then forks a worker for each request on its channel
// (kRequestFd) and answers with the worker's pid (-1 when it cannot), until the channel closes.
// Returns only in a forked worker, with its pipes in place.
//
// A fork copies only the thread that calls it, so the parent keeps no other: the allocator's
// background thread, should it run, is stopped first (each worker starts its own, see serve),
// and a fork is refused when some thread runs all the same. Each worker is made the pool's
// child (as if the pool had forked it), so the pool waits for it, and learns how it ended, as
// for a program it started.
//
// A warm-up call (see WorkerPool::warm_up) it serves itself, as a worker would, and drops the
// answer: what the handler keeps from it (its caches) every worker forked after it starts with,
// in pages shared with the parent until one of them writes there. It answers 0 once done. It
// serves it under the workers' memory ceiling: a call that grows past it ends the parent, and
// the pool starts a cold one.
void serve_as_warm_parent(const Handler& handler, std::optional<std::size_t> memory_limit_bytes,
                          const std::function<void()>& warm_up) {
  ignore_pipe_signal();
  if (memory_limit_bytes) set_memory_ceiling(*memory_limit_bytes, [] { quit(kOutOfMemoryExit); });
  bool background = false;
  std::size_t size = sizeof background;
  const bool had_background =
      mallctl != nullptr && mallctl("background_thread", &background, &size, nullptr, 0) == 0 && background;
  if (had_background) {
    bool off = false;
    mallctl("background_thread", nullptr, nullptr, &off, sizeof off);
  }
  if (warm_up) {
    try {
      warm_up();
    } catch (const std::bad_alloc&) {
      quit(kOutOfMemoryExit);
    } catch (...) {
      // Cold is still a parent: its workers warm up as they work.
    }
    // What the warm-up freed goes back now, not into every worker's share of the parent's pages.
    return_free_memory();
  }
  // The pages of its program it touched while it started are let go once, here: a worker
  // forked from it maps none of them (the system copies no page-table entry of a mapping that
  // holds only a file's pages), so it has none to let go itself.
  release_mapped_file_pages();
  const int channel = kRequestFd;
  // Requests read but not served yet, in their order.
  struct Pending {
    char byte;
    int ends[2];
  };
  std::deque<Pending> pending;
  const auto receive = [&](bool wait) -> bool {
    ForkRequest request;
    msghdr& msg = request.msg;
    ssize_t n = ::recvmsg(channel, &msg, MSG_CMSG_CLOEXEC | (wait ? 0 : MSG_DONTWAIT));
    if (n < 0 && errno == EINTR) return true;
    if (n < 0 && !wait && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
    // The pool let go of it (or ended).
    if (n <= 0) quit(0);
    Pending p{request.byte, {-1, -1}};
    const std::size_t wanted = warm_up_byte(request.byte) ? 1 : 2;
    for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c != nullptr; c = CMSG_NXTHDR(&msg, c)) {
      if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS && c->cmsg_len == CMSG_LEN(wanted * sizeof(int)))
        std::memcpy(p.ends, CMSG_DATA(c), wanted * sizeof(int));
    }
    if ((p.byte != kForkByte && !warm_up_byte(p.byte)) || p.ends[0] < 0 || (wanted == 2 && p.ends[1] < 0) ||
        (msg.msg_flags & MSG_CTRUNC) != 0)
      quit(2);
    pending.push_back(p);
    return true;
  };
  while (true) {
    if (pending.empty()) {
      receive(true);
      continue;
    }
    // Everything that came meanwhile is read first: a warm-up is worth its time only while no
    // worker is asked for, so once a fork waits, the warm-ups still queued are dropped.
    while (receive(false)) {
    }
    const bool fork_waits =
        std::any_of(pending.begin(), pending.end(), [](const Pending& p) { return p.byte == kForkByte; });
    const Pending request = pending.front();
    pending.pop_front();
    int ends[2] = {request.ends[0], request.ends[1]};
    std::int32_t answer = -1;
    if (request.byte == kWarmByte && fork_waits) {
      ::close(ends[0]);
      answer = 0;
    } else if (warm_up_byte(request.byte)) {
      // A call that fails warms what it reached; a failure is no concern of the workers'. One
      // that runs away ends the parent (the alarm's signal), even with no fork waiting to
      // notice: the pool starts a cold one for its next worker.
      ::alarm(kWarmUpSeconds);
      try {
        if (std::optional<Value> call = read_frame(ends[0])) (void)handler(*call);
      } catch (const std::bad_alloc&) {
        quit(kOutOfMemoryExit);
      } catch (...) {
      }
      ::alarm(0);
      ::close(ends[0]);
      // What the call freed goes back now, not into every worker's share of the parent's pages.
      return_free_memory();
      answer = 0;
    } else if (single_threaded()) {
      const long pid = ::syscall(SYS_clone, CLONE_PARENT | SIGCHLD, nullptr, nullptr, nullptr, nullptr);
      if (pid == 0) {
        // The ends of the requests still queued are the parent's to serve.
        for (const Pending& p : pending)
          for (int fd : p.ends)
            if (fd >= 0) ::close(fd);
        take_pipes(channel, ends[0], ends[1]);
        name_as_worker();
        return;
      }
      if (pid > 0) answer = static_cast<std::int32_t>(pid);
    }
    if (request.byte == kForkByte) {
      ::close(ends[0]);
      ::close(ends[1]);
    }
    while (true) {
      ssize_t sent = ::send(channel, &answer, sizeof answer, MSG_NOSIGNAL);
      if (sent < 0 && errno == EINTR) continue;
      if (sent != static_cast<ssize_t>(sizeof answer)) quit(0);
      break;
    }
  }
}

}  // namespace

namespace {

// What a worker keeps beyond itself is a convenience: it serves on without it.
void end_round(const std::function<void()>& round_ends) {
  if (!round_ends) return;
  try {
    round_ends();
  } catch (const std::bad_alloc&) {
    quit(kOutOfMemoryExit);
  } catch (...) {
  }
}

}  // namespace

void serve(const Handler& handler, std::optional<std::size_t> memory_limit_bytes, std::optional<Shedding> shedding,
           Idle idle, const std::function<void()>& warm_up, const std::function<void()>& round_ends) {
  const bool forked = started_as_warm_parent();
  if (forked) serve_as_warm_parent(handler, memory_limit_bytes, warm_up);
  // A worker lives on between its calls: what it frees goes back to the system while it waits.
  start_returning_free_memory_in_background();
  if (memory_limit_bytes) set_memory_ceiling(*memory_limit_bytes, [] { quit(kOutOfMemoryExit); });
  ignore_pipe_signal();
  static Inbox inbox;
  serving = &inbox;
  // The reader allocates from the serving thread's heap: the serving thread frees every
  // request the reader reads, and a heap of the reader's own kept partly used pages beside it
  // (a few MB in each worker).
  unsigned arena = 0;
  std::size_t arena_size = sizeof arena;
  const bool share_arena = mallctl != nullptr && mallctl("thread.arena", &arena, &arena_size, nullptr, 0) == 0;
  std::thread reader([share_arena, arena] {
    if (share_arena) {
      unsigned same = arena;
      mallctl("thread.arena", nullptr, nullptr, &same, sizeof same);
    }
    read_requests(inbox);
  });
  reader.detach();
  if (!forked) release_mapped_file_pages();
  // A worker mostly starts ahead of its calls (the pool forks them as the editor names a
  // repository): once no call came within a round's gap, it spends the wait on the pages its
  // first files take, which it otherwise faulted in one by one as it read them (in eight new
  // workers over a round of a Java repository, half of their faults). Not at once: a call
  // that comes as the worker starts would share the processor with that work instead of
  // taking the pages as it goes. It stops as a call comes; the pages it readied and no call
  // took go back to the system with the allocator's decay.
  {
    const auto called = [] { return !inbox.calls.empty(); };
    std::unique_lock lock(inbox.mutex);
    if (!inbox.ready.wait_for(lock, kGapWithinARound, called)) {
      lock.unlock();
      ready_free_pages(kPagesReadiedBeforeTheFirstCall, [&] {
        const std::lock_guard stop_lock(inbox.mutex);
        return called();
      });
    }
  }
  // Calls taken since the inbox was last found empty.
  std::size_t served_since_idle = 0;
  while (true) {
    QueuedCall call;
    auto token = CancellationToken::create();
    {
      std::unique_lock lock(inbox.mutex);
      const auto called = [] { return !inbox.calls.empty(); };
      const bool after_a_run = served_since_idle > 1;
      if (!called()) served_since_idle = 0;
      // A run's next call can come a moment late (the server busy with the last answer): the
      // worker waits kGapWithinARound for it before taking the inbox's emptiness for the end.
      if (idle == Idle::return_free_memory_at_once && after_a_run && !called() &&
          !inbox.ready.wait_for(lock, kGapWithinARound, called)) {
        // No next file yet after a run of them: what the allocator's cache of this thread
        // holds goes back to the heap, and every free page of the heap back to the system, at
        // once. Left to the allocator's decay, the pages the last files freed stayed resident a
        // second more in each worker, so a server just done with a round of edits held some
        // 140 MB over its processes that none of them used. Between the files of a round the
        // next call is mostly here already (it goes in behind the running one), so the pages
        // stay for it; after a lone file (an editor's keystroke) they stay for the next one.
        // Giving them back at every short gap instead made eight workers over a large
        // repository fault them in again, file after file: a tenth of their time.
        lock.unlock();
        end_round(round_ends);
        return_free_memory();
        lock.lock();
      } else if (!inbox.ready.wait_for(lock, kIdleBeforeFlushingThreadCache, called)) {
        // No next file for a while: what the allocator's cache of this thread holds goes back
        // to the heap, whose free pages the allocator gives back to the system. Not between
        // the files of a round, which would pay for filling the cache again.
        lock.unlock();
        end_round(round_ends);
        flush_thread_cache();
        lock.lock();
      }
      inbox.ready.wait(lock, called);
      ++served_since_idle;
      call = std::move(inbox.calls.front());
      inbox.calls.pop_front();
      inbox.current = call.id;
      inbox.current_token = token;
    }
    Value answer = message("cancelled", call.id);
    std::optional<Value> result;
    if (!call.stopped) {
      try {
        CancellationScope scope(token);
        result = handler(call.request);
      } catch (const std::bad_alloc&) {
        quit(kOutOfMemoryExit);
      } catch (const Interrupted&) {
        answer = message("cancelled", call.id);
      } catch (const std::exception& e) {
        answer = message("error", call.id, {Value(std::string(e.what()))});
      } catch (...) {
        answer = message("error", call.id, {Value("The analysis failed")});
      }
    }
    {
      std::lock_guard lock(inbox.mutex);
      inbox.current = 0;
      inbox.current_token.reset();
    }
    // Before the answer, so that the size it gives is what the worker keeps between files:
    // the parent may already have handed it the next one when it reads the answer.
    std::optional<std::size_t> resident;
    if (shedding) {
      try {
        resident = shed_past_bound(*shedding).resident;
      } catch (const std::bad_alloc&) {
        quit(kOutOfMemoryExit);
      }
    }
    if (result) {
      if (!resident) resident = resident_bytes(::getpid());
      answer = message("ok", call.id, {std::move(*result), Value(static_cast<long long>(*resident))});
    }
    try {
      std::lock_guard writing(answer_writing);
      write_frame(kAnswerFd, answer);
    } catch (const std::bad_alloc&) {
      quit(kOutOfMemoryExit);
    } catch (...) {
      quit(2);  // the parent is gone
    }
  }
}

}  // namespace veltarion::util::workers
