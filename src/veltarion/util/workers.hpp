#pragma once

// A pool of worker processes: this same executable started in an internal mode, each serving
// one request at a time. Work that does not scale across threads of one process (the parser
// runtime serialises every parse behind one lock) scales across processes.
//
// Requests and answers are values of the one binary serialisation, framed by a 4-byte
// big-endian length, on two dedicated pipes (never the worker's standard streams, so a stray
// print cannot corrupt them). The worker's end of the request pipe closing (the parent ended,
// or dropped it) ends the worker at once, even in the middle of a request.
//
// A call that finds no worker free may go in behind a running one (one per worker): the worker
// reads its request while it still works, and starts it as soon as it has answered. Where
// another worker comes free first, the pool asks the busy one to hand that request back: one it
// has not started yet it withdraws, and the call goes to the free worker; one it started it
// keeps and answers. Either way the call runs once.
//
// A worker that crashes, runs past the time limit or grows past its memory limit is killed
// and replaced on the next call; only the call it served fails (WorkerFailed): a call queued
// behind it goes to its replacement. A call must not fail for what other calls left in its
// worker, nor for what the warm parent holds: where a worker that started from such state
// (forked, or having answered calls before) runs out of memory or crashes, the call goes once
// more to a worker started fresh as a program, and fails only when it fails there too; a
// forked worker lost on its first call whose call a fresh one then answers has the warm parent
// replaced (a parent whose workers all die as they start, say, grown past what the ceiling
// leaves them). A worker past
// its shedding bound after a call first sheds what it holds for later calls (its handler's
// caches) and gives the freed memory back, before it answers; one still resident past its
// resident limit once it has answered is replaced, its answer kept. Cancelling a
// caller sends the worker a stop message and kills it when it does not answer within a short
// grace. Every worker is reaped; none outlives `stop`.
//
// Workers are forked from a warm parent: one process of the same executable, started once per
// pool and kept single-threaded, that has been through the program's loading, relocation and
// static set-up (and whatever the worker's warm-up hook and the warm-up calls it was handed
// did, see warm_up). Each worker it forks starts from
// those pages, shared copy-on-write, instead of executing the program again: a worker started
// that way costs a fraction of a started program, and eight of them no longer pay eight times
// for what each would do the same. The forked worker is made the pool's own child, so it is
// watched, killed and reaped as one the pool started itself. Where the warm parent cannot
// serve (it failed to start, died, or is not single-threaded), workers are started as programs.

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "veltarion/util/value.hpp"

namespace veltarion::util::workers {

// The first word after the program name that starts a worker; no command table lists it.
inline constexpr const char* kWorkerModeWord = "--internal-worker";
// The same for the warm parent that forks the workers. As long as the worker's word: a forked
// worker writes that over it, so its command line names it a worker.
inline constexpr const char* kWarmParentModeWord = "--internal-parent";
// The descriptors a worker reads requests from and writes answers to.
inline constexpr int kRequestFd = 3;
inline constexpr int kAnswerFd = 4;
// The exit code of a worker whose allocation failed under its memory limit.
inline constexpr int kOutOfMemoryExit = 86;
// The buffer asked for on each request and answer pipe.
inline constexpr int kPipeBytes = 1 << 20;
// Largest frame either side accepts (the serialisation's own body bound plus its header).
inline constexpr std::size_t kMaxFrame = (std::size_t{1} << 30) + 16;

// A call whose worker served its affinity before waits for that worker rather than taking a
// free one, unless that many calls (the one it serves and those queued for it first) are
// ahead of it. A worker's caches are warm with the text it read: a file it reviewed before
// costs it a sixth to a tenth of what the same file costs a worker that never saw it
// (measured over rounds of edits of real Ruby), so the free worker would spend about as long
// on it as the waiter spends waiting for that many calls, and every such move adds as much
// work again to the round.
inline constexpr std::size_t kCallsAheadBeforeAnotherWorker = 6;
// Sanitizer runtimes reserve terabytes of address space, so an address-space limit cannot
// work there; the parent checks the resident size between calls instead.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kAddressSpaceLimitWorks = false;
#else
inline constexpr bool kAddressSpaceLimitWorks = true;
#endif
// Nor do sanitizer builds fork workers from a warm parent: each is started as a program.
inline constexpr bool kForksFromWarmParent = kAddressSpaceLimitWorks;

// A call its worker could not answer: the worker crashed, hung, ran out of memory, or the
// request failed inside it (the message is the error's).
class WorkerFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  WorkerFailed(const std::string& why, bool out_of_memory) : std::runtime_error(why), out_of_memory_(out_of_memory) {}
  // The worker went past its memory ceiling (or an allocation failed in it).
  bool out_of_memory() const { return out_of_memory_; }

 private:
  bool out_of_memory_ = false;
};

struct PoolOptions {
  std::size_t size = 1;
  // The program to start; this process's own executable when empty.
  std::string executable;
  // Words after the mode word (the worker's handler may read them).
  std::vector<std::string> arguments;
  // Words after those that only workers which keep state beyond their calls get (the warm
  // parent, the workers it forks, those started as programs): not a worker started fresh for a
  // call that failed where such state was (what it loads and saves between runs, say).
  std::vector<std::string> state_arguments;
  // Address space of each worker (resident size under sanitizers); none: unlimited.
  std::optional<std::size_t> memory_limit_bytes;
  // Resident size past which a worker sheds what it holds between calls (see Shedding); none:
  // it never sheds. Below resident_limit_bytes, so that a worker sheds before it is replaced.
  std::optional<std::size_t> shed_resident_bytes;
  // Resident size past which a worker is replaced after it has answered (and shed): its call
  // succeeds, and the next call starts a new worker. None: kept however large it grows.
  std::optional<std::size_t> resident_limit_bytes;
  std::chrono::milliseconds time_limit{std::chrono::minutes(2)};
  // How long a cancelled or stopped worker has to end by itself before it is killed.
  std::chrono::milliseconds grace{std::chrono::milliseconds(500)};
  // Workers forked from a warm parent (started with the pool) rather than each started as a
  // program. Sanitizer runtimes keep threads and state a bare fork would break: there, never.
  bool fork_from_warm_parent = true;
};

// Whether a warm-up the warm parent has not begun when a fork is asked for is dropped (a
// warm-up is worth its time only before the workers are needed), or served before the forks
// asked for after it, so that they start with what it leaves: for what every worker of a batch
// would otherwise do on its own, each the same, as it starts.
enum class WarmUpOrder { dropped_once_forks_wait, before_later_forks };

// How soon a call wants its answer. An urgent call (what an editor asks for the file being
// typed) is served before every call of a batch still waiting: it goes ahead of those in the
// queue, and is placed behind a running call before them. Urgent calls keep their own order.
enum class CallPriority { batch, urgent };

// The place, in its caller's own queue, of the work the constructing thread does while it
// lives: a batch call that thread makes waits for a worker ahead of the batch calls made under
// a later place or under none, whichever reached the pool first. A batch's queue takes its
// largest files first, but the larger the file the longer its thread takes to get its call
// ready: smaller files reached the pool first and took its first workers, and the largest
// file, the batch's longest call, started last. Scopes nest; none: arrival order.
class CallPlace {
 public:
  explicit CallPlace(std::optional<std::int64_t> place);
  ~CallPlace();
  CallPlace(const CallPlace&) = delete;
  CallPlace& operator=(const CallPlace&) = delete;
  // The calling thread's place now.
  static std::optional<std::int64_t> current();

 private:
  std::optional<std::int64_t> previous_;
};

class WorkerPool {
 public:
  explicit WorkerPool(PoolOptions options);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Hands `request` to a free worker (else behind a running call, or it waits for one) and
  // returns its answer. Throws
  // WorkerFailed as above, Interrupted when the calling thread is cancelled, and
  // std::runtime_error once the pool is stopped.
  //
  // Calls with the same `affinity` go to the workers that served it before, so that what they
  // keep from those calls (their caches, warm for that file) serves the next; an affinity none
  // served yet goes to the worker its value names. An affinity no worker served takes any free
  // worker when its own is busy; one served before waits for its workers while fewer than
  // kCallsAheadBeforeAnotherWorker calls each are ahead of it there, and takes a free one past
  // that (or once its workers are gone). An urgent call keeps to its workers only where no
  // batch call is already queued there for it to wait behind; where there is, it takes any
  // worker it can have soonest.
  Value call(const Value& request, std::optional<std::size_t> affinity = std::nullopt,
             CallPriority priority = CallPriority::batch);

  // Hands `request` to the warm parent, which serves it as a worker would and drops the
  // answer, so that every worker forked from then on starts with what serving it left behind
  // (the handler's caches, warm for what that request read). Returns at once. A warm-up is
  // worth its time only before the workers are needed: a fork asked for while one is served
  // waits for it to end (one that runs for seconds is given up, the parent replaced by a
  // cold one), and the warm-ups still queued behind it are dropped, unless handed over
  // before_later_forks (see WarmUpOrder). False when there is no warm parent, it is busy
  // forking, or the request is too large to hand over at once.
  bool warm_up(const Value& request, WarmUpOrder order = WarmUpOrder::dropped_once_forks_wait);
  // Returns once every warm-up handed over has been served or dropped (or given up, as above).
  void wait_for_warm_ups();

  // Starts workers beside the caller until `count` of them run or are being started (at most
  // the pool's size), so that the first calls of a batch find theirs started rather than each
  // forking its own on the way in, one after another, once the batch's reads let them go.
  // Returns at once, the slots of the workers to start already held for them: a call made
  // next waits for one of these instead of starting a worker of its own, however late the
  // starting thread runs. A worker that cannot be started is left to the call that needs it.
  void start_workers(std::size_t count);
  // The workers running or being started now (by start_workers, or by a call that needs one).
  std::size_t workers_started() const;

  // Ends every worker (closing its request pipe, then killing it after the grace) and reaps
  // it. Calls running meanwhile fail. Idempotent.
  void stop();

  std::size_t size() const { return options_.size; }
  // The workers running now (a worker starts on first use).
  std::vector<pid_t> pids() const;
  // The warm parent the workers are forked from, while it runs (none: workers are started as
  // programs).
  std::optional<pid_t> warm_parent_pid() const;
  // The workers serving a call now.
  std::vector<pid_t> busy_pids() const;
  // The callers waiting for a worker now (not those whose call a worker holds behind its
  // running one).
  std::size_t callers_waiting() const;

  struct Slot;
  struct Waiter;
  class WarmParent;

 private:
  Slot& acquire(Waiter& me);
  // Puts the waiter in the queue at its turn; under the pool's lock.
  void enqueue(Waiter& me);
  // A call queued behind a running one that a worker just left free may take instead: which,
  // marked as asked back (none: no such call). Under the pool's lock.
  struct Withdrawal {
    Slot* slot;
    std::uint64_t generation;
    std::int64_t id;
  };
  std::optional<Withdrawal> withdrawal_for(const Slot& free);
  // The worker handed back the call queued behind its running one: the caller waits in the
  // queue again. Under the pool's lock.
  void take_back(Slot& slot);
  // Where the waiter's affinity sends it (the workers that served it, else the one its value
  // names); noting which worker serves it now; forgetting all a worker served once it is gone.
  // All three under the pool's lock.
  void prefer(Waiter& me);
  void remember(const Waiter& me, Slot& slot);
  void forget_worker(const Slot& slot);
  bool serves(const Waiter& w, const Slot& s) const;
  // Whether the waiter may be served by another worker than the one it prefers.
  bool may_take_another(const Waiter& me) const;
  // A free worker the waiter may take, none of those `claimed`; the same once the waiters
  // ahead of it have taken theirs.
  Slot* free_slot_for(const Waiter& w, const std::vector<bool>& claimed) const;
  Slot* free_slot_after_waiters(const Waiter& me) const;
  // Hands the slot to its next caller, else frees it; then places waiters behind running calls
  // unless `place_behind` is false (the caller does that once it has let go of several).
  void release(Slot& slot, bool place_behind = true);
  // Going in behind a running call: whether the slot has room for one, the slot a waiter may
  // go to, and placing the waiters that may (first come first; the placed are returned, their
  // requests to write). Under the pool's lock.
  bool has_room_behind(const Slot& s) const;
  Slot* slot_behind_for(const Waiter& w) const;
  std::vector<Waiter*> queue_behind_running_calls();
  // Places them and writes their requests, with the pool's lock let go meanwhile.
  void place_behind_running_calls(std::unique_lock<std::mutex>& lock);
  // Wakes every waiter in the queue when a worker is free or the pool stopped (each looks
  // whether it may take one); under the pool's lock. A waiter handed a worker is woken alone.
  void wake_waiters_if_one_is_free();
  void take(Waiter& me, Slot& slot);
  // Writes a frame to the slot's worker unless it was retired since `generation`; false when
  // that or the write failed.
  bool write_to(Slot& slot, std::uint64_t generation, std::string_view frame);
  bool stopped() const;
  // The slot's worker: from the warm parent, else started as a program (fresh: as a program
  // without the state arguments, whatever the slot was asked to start).
  void spawn(Slot& slot);
  // The same for several slots at once (their forks asked of the warm parent together); what
  // kept each from starting, none for those started. `started` hears of each slot (its index)
  // as soon as its worker runs, before the others are started.
  std::vector<std::exception_ptr> spawn_all(const std::vector<Slot*>& slots,
                                            const std::function<void(std::size_t)>& started = {});
  // The slots start_workers holds for the workers it is yet to start (those it wants, less the
  // ones running or being started), marked busy; under the pool's lock.
  std::vector<Slot*> hold_slots_to_start_locked();
  // The body of the thread start_workers runs, `held` the slots held for it as it was made.
  void start_wanted_workers(std::vector<Slot*> held);
  // workers_started() under the pool's lock.
  std::size_t started_locked() const;
  // Kills (when still running) and reaps the worker; returns why it ended.
  std::string retire(Slot& slot, bool kill);
  // The slot's worker retired for a call it lost, as the exception that call fails with.
  std::exception_ptr lost(Slot& slot, bool kill);
  // One attempt at the call in the slot the caller holds.
  Value attempt(Slot& slot, Waiter& me, const std::string& frame);
  // Replaces the worker when it stays resident past its bound after answering (`reported`: the
  // size the worker gave with its answer; else it is read).
  void check_resident(Slot& slot, const Value* reported);

  PoolOptions options_;
  mutable std::mutex mutex_;
  std::condition_variable free_;  // a stop waits on it for every worker to be let go
  std::vector<std::unique_ptr<Slot>> slots_;
  std::unique_ptr<WarmParent> warm_parent_;
  // Callers waiting for a worker: the urgent first, then the batch, each first come first (the
  // batch by their CallPlace where they have one).
  std::deque<Waiter*> waiters_;
  // Affinity -> the slots (one bit each) whose running workers served it.
  std::unordered_map<std::size_t, std::uint64_t> served_by_;
  bool stopped_ = false;
  std::int64_t next_id_ = 0;
  // start_workers: the thread that starts them, whether it runs, and how many it starts up to.
  std::thread starter_;
  bool starting_ = false;
  std::size_t start_wanted_ = 0;
};

using WorkerPoolPtr = std::shared_ptr<WorkerPool>;

// ---- the worker side

using Handler = std::function<Value(const Value& request)>;

// How a worker keeps its size between calls: past `bound` bytes resident, it drops one thing
// it holds for later calls (`shed_one`, false once nothing is left) and gives the freed memory
// back to the system, then looks again, until it is back under the bound. So a worker warm
// with caches stays one (and keeps the caches it used last) instead of being replaced.
struct Shedding {
  std::size_t bound = 0;
  std::function<bool()> shed_one;
  // This process's resident bytes; empty: read from the system.
  std::function<std::size_t()> resident;
};
// One such look, as a worker takes it after each call: how many things were shed, and the
// resident size it read last, which is the size after them (the worker's answer reports it
// without another read of the system's figures).
struct ShedLook {
  std::size_t shed = 0;
  std::size_t resident = 0;
};
ShedLook shed_past_bound(const Shedding& shedding);

// Serves requests from kRequestFd until that pipe closes, then ends the process. Sets its
// memory ceiling first when `memory_limit_bytes` is given (set_memory_ceiling). An error a
// request raises becomes its failure answer; a failed allocation, or growing past the ceiling,
// ends the worker with kOutOfMemoryExit. With `shedding`, the worker sheds past its bound after each call,
// before it answers. Between calls, `idle` says what it gives back (see Idle). Never returns.
//
// Idle: a worker with no next call waiting once it has answered either hands what its
// thread's allocator cache holds back to the heap after kIdleBeforeFlushingThreadCache
// (flush_thread_cache_after_a_while: for a caller that sends its next call only once it has
// the answer, as each thread of a one-shot command does), or hands every free page of its
// heap back to the system once no next call came within kGapWithinARound (return_free_memory_at_once:
// for a pool whose next call mostly waits behind the running one, as the editor server's, so
// that an inbox left empty means the round is over).
//
// A process started as a warm parent (its command line's mode word says so) first runs
// `warm_up`, then forks a worker for each request of the pool until the pool lets go of it;
// only the forked workers go on to serve calls as above.
//
// `round_ends` runs each time the worker goes idle as above (its round, or its lone call, over),
// before it gives memory back: for what the worker keeps beyond itself.
enum class Idle { flush_thread_cache_after_a_while, return_free_memory_at_once };
// How long a worker that returns its free memory at once waits for a run's next call first.
inline constexpr std::chrono::milliseconds kGapWithinARound{20};
[[noreturn]] void serve(const Handler& handler, std::optional<std::size_t> memory_limit_bytes,
                        std::optional<Shedding> shedding = std::nullopt,
                        Idle idle = Idle::flush_thread_cache_after_a_while,
                        const std::function<void()>& warm_up = {}, const std::function<void()>& round_ends = {});

// Bounds this process's memory at `bytes`: its address space where such a limit works, else a
// watch on its resident size, looked at every kResidentWatchInterval. Past it `exceeded` runs; it
// must end the process (it runs where an allocation failed, or on the watching thread). Every
// failed allocation runs it, so that no catch in the code that allocated can take the failure
// for an ordinary error and go on, past the bound, or answer with what it had so far.
void set_memory_ceiling(std::size_t bytes, void (*exceeded)());
// For memory taken outside operator new (a C library's malloc, an aligned block): a null it
// returned goes where a failed operator new goes, to the ceiling's `exceeded` when one is set,
// else to std::bad_alloc.
[[noreturn]] void allocation_failed();
inline constexpr std::chrono::milliseconds kResidentWatchInterval{10};

// In a worker, the calls it holds behind the one it serves (the parent hands it its next call
// before the running one has answered); 0 elsewhere.
std::size_t calls_waiting();

// The worker's command line after the mode word: the memory limit and the shedding bound ("-"
// for none), then the pool's arguments. Nothing when `words` is not a worker's command line
// (nor a warm parent's, which is the same after its own mode word).
struct WorkerArguments {
  std::optional<std::size_t> memory_limit_bytes;
  std::optional<std::size_t> shed_resident_bytes;
  std::vector<std::string> arguments;
  bool warm_parent = false;
};
std::optional<WorkerArguments> worker_arguments(int argc, const char* const* argv);

// Hands the memory the allocator holds free back to the system (the resident size then shows
// what the process really holds).
void return_free_memory();
// Faults in `bytes` of free heap pages (in blocks, until `stop` answers true) and frees them
// again: the allocator keeps them, resident and free, for the blocks asked of it next, which
// then take no page fault, until its decay gives them back to the system. Returns the bytes
// readied. A worker calls it while it waits for its first call.
std::size_t ready_free_pages(std::size_t bytes, const std::function<bool()>& stop = {});
inline constexpr std::size_t kPagesReadiedBeforeTheFirstCall = std::size_t{16} << 20;
// Starts the allocator's background thread, which hands the pages freed a while ago back to
// the system while the process waits (allocator_settings.cpp): a process that lives on between
// its work calls it (the server, each analysis process). Does nothing without the allocator or
// when the thread runs already.
void start_returning_free_memory_in_background();
// Lets go of the pages this process has touched so far of the files it maps read-only and has
// not written (its code and constant data, and its libraries'): they stay in the page cache,
// shared, and come back from there on their next use, so the resident size counts only what
// the process uses from then on. A worker calls it once it has started: the loader and the
// static initialisers touch code and tables of every language and library, which stayed
// resident in each worker, and in the sum over the server's processes, for its whole life.
// Mappings holding pages of the process's own (relocated data) are left alone. Returns the
// resident bytes let go.
std::size_t release_mapped_file_pages();
// Hands what the calling thread's allocator cache holds back to the heap it shares with the
// process's other threads, whose free pages go back to the system from there. A thread about
// to wait a long while calls it: each of a server's idle threads kept a megabyte or more.
void flush_thread_cache();
// How long such a thread waits for its next piece of work first: not between the files of a
// round, which would pay for filling the cache again at each.
inline constexpr std::chrono::milliseconds kIdleBeforeFlushingThreadCache{50};

// Frames on a descriptor; read gives nothing at a clean end of stream and throws
// serialisation::DecodeError (or std::system_error) for anything else.
void write_frame(int fd, const Value& value);
// The bytes write_frame writes for `value`, and their writing.
std::string encode_frame(const Value& value);
void write_encoded_frame(int fd, std::string_view frame);
std::optional<Value> read_frame(int fd);

// The resident size of a process in bytes (0 when it cannot be read).
std::size_t resident_bytes(pid_t pid);

}  // namespace veltarion::util::workers
