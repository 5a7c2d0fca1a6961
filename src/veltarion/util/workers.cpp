#include "veltarion/util/workers.hpp"

#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <fstream>
#include <new>
#include <system_error>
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

std::string describe_status(int status, std::chrono::milliseconds time_limit, bool timed_out) {
  if (timed_out)
    return "The analysis did not finish within " + std::to_string(time_limit.count() / 1000) + " s and was stopped";
  if (WIFEXITED(status) && WEXITSTATUS(status) == kOutOfMemoryExit) return "The analysis ran out of memory";
  if (WIFSIGNALED(status)) return "The analysis process crashed (signal " + std::to_string(WTERMSIG(status)) + ")";
  if (WIFEXITED(status)) return "The analysis process ended unexpectedly (exit " + std::to_string(WEXITSTATUS(status)) + ")";
  return "The analysis process ended unexpectedly";
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Frames

std::string encode_frame(const Value& value) {
  std::string body = ser::freeze(value);
  if (body.size() > kMaxFrame) throw std::length_error("frame too large");
  std::string out;
  out.reserve(body.size() + 4);
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((body.size() >> shift) & 0xff);
  out += body;
  return out;
}

void write_encoded_frame(int fd, std::string_view out) {
  processes::SigpipeGuard guard;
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
  std::ifstream in("/proc/" + std::to_string(pid) + "/statm");
  std::size_t size = 0, resident = 0;
  if (!(in >> size >> resident)) return 0;
  return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// ---------------------------------------------------------------------------------------------
// The pool

struct WorkerPool::Slot {
  std::size_t index = 0;  // in slots_
  pid_t pid = -1;
  int to_worker = -1;
  int from_worker = -1;
  int wake = -1;  // eventfd: cancellation and stop reach a waiting call through it
  bool busy = false;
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
}

WorkerPool::~WorkerPool() {
  stop();
  for (auto& s : slots_) close_fd(s->wake);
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

struct WorkerPool::Waiter {
  const std::string* frame = nullptr;
  std::optional<std::size_t> affinity;
  std::optional<std::size_t> preferred;  // the slot its affinity names
  std::uint64_t warm = 0;                // the slots whose workers served its affinity
  std::size_t passed_over = 0;           // workers freed to waiters behind it
  Slot* slot = nullptr;  // the worker handed over, set under the pool's lock
  bool sent = false;     // its frame was written to that worker (or the write failed)
  bool send_failed = false;
  bool interrupted = false;  // cancelled after the hand-over: the call stops its worker
};

namespace {

std::uint64_t slot_bit(std::size_t index) { return index < kRememberedSlots ? std::uint64_t{1} << index : 0; }

}  // namespace

void WorkerPool::prefer(Waiter& me) {
  if (!me.affinity) return;
  me.preferred = *me.affinity % slots_.size();
  if (auto it = served_by_.find(*me.affinity); it != served_by_.end()) me.warm = it->second;
}

void WorkerPool::remember(const Waiter& me, const Slot& slot) {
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
    ++running;
    if (s->busy) ++ahead;
  }
  // Workers that are gone took their caches with them: any worker is as good.
  if (running == 0) return true;
  for (const Waiter* w : waiters_) {
    if (w == &me) break;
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
  // The waiters ahead of this caller take their free workers first.
  std::vector<bool> claimed(slots_.size(), false);
  for (const Waiter* w : waiters_) {
    if (w == &me) break;
    if (Slot* s = free_slot_for(*w, claimed)) claimed[s->index] = true;
  }
  return free_slot_for(me, claimed);
}

WorkerPool::Slot& WorkerPool::acquire(Waiter& me) {
  std::unique_lock lock(mutex_);
  prefer(me);
  Slot* found = nullptr;
  if (!stopped_ && (found = free_slot_after_waiters(me)) != nullptr) {
    found->busy = true;
    remember(me, *found);
    return *found;
  }
  waiters_.push_back(&me);
  const auto leave_queue = [&] { std::erase(waiters_, &me); };
  try {
    util::wait(free_, lock, [&] {
      // A worker handed over is this caller's once its request is written, stopped or not.
      if (me.slot != nullptr) return me.sent;
      if (stopped_) return true;
      // A worker freed without a hand-over (its caller failed, or no waiter might take it
      // then) goes to the first waiter that may take it.
      return (found = free_slot_after_waiters(me)) != nullptr;
    });
  } catch (...) {
    if (me.slot == nullptr) {
      leave_queue();
      throw;
    }
    // Interrupted once a worker was already handed over: the call goes on and its cancellation
    // is seen there, so the worker's answer is read and the worker stays in step.
    free_.wait(lock, [&] { return me.sent; });
    me.interrupted = true;
  }
  if (me.slot != nullptr) return *me.slot;
  leave_queue();
  if (stopped_) throw std::runtime_error("The analysis workers are stopped");
  found->busy = true;
  remember(me, *found);
  return *found;
}

void WorkerPool::release(Slot& slot) {
  Waiter* next = nullptr;
  {
    std::lock_guard lock(mutex_);
    if (!stopped_ && slot.pid > 0 && !waiters_.empty()) {
      // The worker answered and is well: it goes straight to a waiter, with its request: the
      // first that prefers it, else the first that may take another worker than its own
      // (none may: it rests). A waiter passed over kPassedOverWorkers times as often as there
      // are workers takes the next one whatever its preference where it may take another, so
      // none waits for long (one that keeps to its own workers waits only for their queue).
      auto chosen = waiters_.end();
      if (waiters_.front()->passed_over >= kPassedOverWorkers * slots_.size() && may_take_another(*waiters_.front()))
        chosen = waiters_.begin();
      if (chosen == waiters_.end())
        chosen = std::find_if(waiters_.begin(), waiters_.end(), [&](const Waiter* w) { return serves(*w, slot); });
      if (chosen == waiters_.end())
        chosen = std::find_if(waiters_.begin(), waiters_.end(), [&](const Waiter* w) { return may_take_another(*w); });
      if (chosen != waiters_.end()) {
        for (auto it = waiters_.begin(); it != chosen; ++it) ++(*it)->passed_over;
        next = *chosen;
        waiters_.erase(chosen);
        next->slot = &slot;
        remember(*next, slot);
      } else {
        slot.busy = false;
      }
    } else {
      slot.busy = false;
    }
  }
  if (next != nullptr) {
    bool failed = false;
    try {
      write_encoded_frame(slot.to_worker, *next->frame);
    } catch (const std::exception&) {
      failed = true;  // the waiter retires the worker and learns why
    }
    std::lock_guard lock(mutex_);
    next->sent = true;
    next->send_failed = failed;
  }
  // Waiting callers and a waiting stop share the condition.
  free_.notify_all();
}

bool WorkerPool::stopped() const {
  std::lock_guard lock(mutex_);
  return stopped_;
}

void WorkerPool::spawn(Slot& slot) {
  int req[2], ans[2];
  if (::pipe2(req, O_CLOEXEC) != 0) os_error("pipe");
  if (::pipe2(ans, O_CLOEXEC) != 0) {
    ::close(req[0]);
    ::close(req[1]);
    os_error("pipe");
  }
  // Room for a whole request or answer of a usual file in each pipe: with the default 64 KiB
  // the writer stalls on every chunk until the other side is scheduled to read it, and on a
  // busy machine those wake-ups leave the worker idle. The system may grant less.
  for (int fd : {req[1], ans[1]}) ::fcntl(fd, F_SETPIPE_SZ, kPipeBytes);
  int child_in = above_fixed(req[0]);
  int child_out = above_fixed(ans[1]);

  const auto word = [](const std::optional<std::size_t>& bytes) { return bytes ? std::to_string(*bytes) : "-"; };
  std::vector<std::string> words{options_.executable, kWorkerModeWord, word(options_.memory_limit_bytes),
                                 word(options_.shed_resident_bytes)};
  words.insert(words.end(), options_.arguments.begin(), options_.arguments.end());
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The worker's standard input and output are the null device: it must never read the
  // editor's messages nor write into them. Standard error stays the server's.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, child_in, kRequestFd);
  posix_spawn_file_actions_adddup2(&actions, child_out, kAnswerFd);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  processes::reset_child_signals(attr);
  pid_t pid = -1;
  int rc = ::posix_spawn(&pid, options_.executable.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(child_in);
  ::close(child_out);
  if (rc != 0) {
    ::close(req[1]);
    ::close(ans[0]);
    throw std::system_error(rc, std::generic_category(), "Cannot start an analysis worker");
  }
  std::lock_guard lock(mutex_);
  slot.pid = pid;
  slot.to_worker = req[1];
  slot.from_worker = ans[0];
}

std::string WorkerPool::retire(Slot& slot, bool kill) {
  pid_t pid;
  {
    std::lock_guard lock(mutex_);
    pid = slot.pid;
  }
  // The request pipe closing ends a healthy worker by itself; give it the grace to do so.
  close_fd(slot.to_worker);
  int status = 0;
  bool reaped = false;
  if (pid > 0) {
    if (kill) ::kill(pid, SIGKILL);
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
    forget_worker(slot);
  }
  return reaped ? describe_status(status, options_.time_limit, false) : "The analysis process ended unexpectedly";
}

void WorkerPool::check_resident(Slot& slot) {
  std::optional<std::size_t> bound = options_.resident_limit_bytes;
  if (!kAddressSpaceLimitWorks && options_.memory_limit_bytes)
    bound = bound ? std::min(*bound, *options_.memory_limit_bytes) : *options_.memory_limit_bytes;
  if (!bound) return;
  // Between files: the worker holds no request now, so nothing is lost with it.
  const std::size_t resident = resident_bytes(slot.pid);
  if (resident <= *bound) return;
  spdlog::debug("Analysis process {} replaced: {} MiB resident after it answered, past its bound of {} MiB",
                slot.pid, resident >> 20, *bound >> 20);
  retire(slot, true);
}

Value WorkerPool::call(const Value& request, std::optional<std::size_t> affinity) {
  check_interrupted();
  std::int64_t id;
  {
    std::lock_guard lock(mutex_);
    id = ++next_id_;
  }
  const std::string frame = encode_frame(message("call", id, {request}));
  Waiter me;
  me.frame = &frame;
  me.affinity = affinity;
  Slot& slot = acquire(me);
  struct Release {
    WorkerPool* pool;
    Slot* slot;
    ~Release() { pool->release(*slot); }
  } release{this, &slot};

  {
    // A wake left over from an earlier call (a cancel that came as it ended) is not this one's.
    std::uint64_t stale;
    [[maybe_unused]] auto r = ::read(slot.wake, &stale, sizeof stale);
  }
  if (stopped()) {
    // Stopped between taking the worker and using it: the stop left this worker to its caller.
    if (slot.pid > 0) retire(slot, true);
    throw std::runtime_error("The analysis workers are stopped");
  }
  if (me.send_failed) throw WorkerFailed(retire(slot, true));
  if (!me.sent) {
    if (slot.pid <= 0) spawn(slot);
    try {
      write_encoded_frame(slot.to_worker, frame);
    } catch (const std::system_error&) {
      // The worker is gone (it died since its last call): its end says why.
      throw WorkerFailed(retire(slot, true));
    }
  }

  const int wake = slot.wake;
  WakeOnCancel on_cancel([wake] {
    std::uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(wake, &one, sizeof one);
  });
  if (me.interrupted) {
    std::uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(wake, &one, sizeof one);
  }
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
      throw WorkerFailed(describe_status(0, options_.time_limit, true));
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
    if (!answer || !answer->is_sequential() || answer->items().size() < 2 ||
        answer->items()[1] != Value(static_cast<long long>(id))) {
      std::string why = retire(slot, !answer.has_value() ? false : true);
      if (stop_deadline) detail::throw_interrupted();
      throw WorkerFailed(why);
    }
    const auto& items = answer->items();
    if (stop_deadline) {
      // Cancelled: whatever the worker answered, the caller is interrupted; the worker stays.
      detail::throw_interrupted();
    }
    if (is_kw(items[0], "ok") && items.size() == 3) {
      check_resident(slot);
      return items[2];
    }
    if (is_kw(items[0], "error") && items.size() == 3 && items[2].kind() == Value::Kind::string)
      throw WorkerFailed(items[2].as_string());
    retire(slot, true);
    throw WorkerFailed("The analysis process answered what it was not asked");
  }
}

void WorkerPool::stop() {
  std::vector<Slot*> idle;
  {
    std::unique_lock lock(mutex_);
    if (stopped_) return;
    stopped_ = true;
    for (auto& s : slots_) {
      if (s->busy) {
        // Its caller retires the worker itself.
        std::uint64_t one = 1;
        [[maybe_unused]] auto n = ::write(s->wake, &one, sizeof one);
      } else if (s->pid > 0) {
        s->busy = true;
        idle.push_back(s.get());
      }
    }
  }
  free_.notify_all();
  // Close every request pipe first, so the workers end side by side within one grace.
  for (Slot* s : idle) close_fd(s->to_worker);
  for (Slot* s : idle) retire(*s, false);
  std::unique_lock lock(mutex_);
  for (Slot* s : idle) s->busy = false;
  free_.wait(lock, [&] {
    return std::none_of(slots_.begin(), slots_.end(), [](const auto& s) { return s->busy; });
  });
}

// ---------------------------------------------------------------------------------------------
// The worker side

std::optional<WorkerArguments> worker_arguments(int argc, const char* const* argv) {
  if (argc < 4 || std::strcmp(argv[1], kWorkerModeWord) != 0) return std::nullopt;
  WorkerArguments out;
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

void return_free_memory() {
  if (mallctl != nullptr) {
    // This thread's cached blocks back to their arenas, then every arena's free pages out.
    mallctl("thread.tcache.flush", nullptr, nullptr, nullptr, 0);
    mallctl("arena.4096.purge", nullptr, nullptr, nullptr, 0);  // 4096: every arena
    return;
  }
  ::malloc_trim(0);
}

std::size_t shed_past_bound(const Shedding& shedding) {
  const auto resident = [&] { return shedding.resident ? shedding.resident() : resident_bytes(::getpid()); };
  std::size_t shed = 0;
  if (resident() <= shedding.bound) return shed;
  // What is free may be all that is over.
  return_free_memory();
  while (resident() > shedding.bound && shedding.shed_one && shedding.shed_one()) {
    ++shed;
    return_free_memory();
  }
  return shed;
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

void serve(const Handler& handler, std::optional<std::size_t> memory_limit_bytes, std::optional<Shedding> shedding) {
  if (memory_limit_bytes && kAddressSpaceLimitWorks) {
    rlimit limit{static_cast<rlim_t>(*memory_limit_bytes), static_cast<rlim_t>(*memory_limit_bytes)};
    ::setrlimit(RLIMIT_AS, &limit);
  }
  ::signal(SIGPIPE, SIG_IGN);
  static Inbox inbox;
  std::thread reader([] { read_requests(inbox); });
  reader.detach();
  while (true) {
    QueuedCall call;
    auto token = CancellationToken::create();
    {
      std::unique_lock lock(inbox.mutex);
      inbox.ready.wait(lock, [] { return !inbox.calls.empty(); });
      call = std::move(inbox.calls.front());
      inbox.calls.pop_front();
      inbox.current = call.id;
      inbox.current_token = token;
    }
    Value answer = message("cancelled", call.id);
    if (!call.stopped) {
      try {
        CancellationScope scope(token);
        answer = message("ok", call.id, {handler(call.request)});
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
    // Before the answer, so that the parent's look at the size after it sees what is kept.
    if (shedding) {
      try {
        shed_past_bound(*shedding);
      } catch (const std::bad_alloc&) {
        quit(kOutOfMemoryExit);
      }
    }
    try {
      write_frame(kAnswerFd, answer);
    } catch (const std::bad_alloc&) {
      quit(kOutOfMemoryExit);
    } catch (...) {
      quit(2);  // the parent is gone
    }
  }
}

}  // namespace veltarion::util::workers
