#include "veltarion/util/workers.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "veltarion/util/cancellation.hpp"
#include "veltarion/util/serialisation.hpp"
#include "support/temp_dir.hpp"

extern char** environ;

namespace {

using namespace veltarion::util;
using namespace veltarion::util::workers;
using namespace std::chrono_literals;

// Under a sanitizer a worker's resident size is largely the sanitizer's: the shadow of every page
// it touched, freed blocks held in quarantine, large ones given back the moment they are freed.
// A bound on it is crossed, or not, for reasons of the sanitizer's own.
constexpr bool kResidentSizeIsTheWorkers = kAddressSpaceLimitWorks;
// The address sanitizer keeps what a call freed in its quarantine, resident, to catch a later
// use of it: a worker that took 64 MB and freed them still holds them.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kFreedMemoryLeavesTheResidentSize = false;
#else
constexpr bool kFreedMemoryLeavesTheResidentSize = true;
#endif

Value op(const char* name, std::vector<std::pair<Value, Value>> more = {}) {
  more.emplace_back(Value::keyword("op"), Value(name));
  return Value::map(std::move(more));
}
Value sleep_op(long long ms, const char* name = "sleep") { return op(name, {{Value::keyword("ms"), Value(ms)}}); }

PoolOptions options(std::size_t size = 1) {
  PoolOptions o;
  o.size = size;
  o.executable = VX_TEST_WORKER_BINARY;
  o.grace = 300ms;
  return o;
}

pid_t worker_pid(WorkerPool& pool) { return static_cast<pid_t>(pool.call(op("pid")).as_int()); }

// True once `pid` is no process of ours any more (ended and reaped).
bool gone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

pid_t wait_busy(WorkerPool& pool) {
  for (int i = 0; i < 500; ++i) {
    auto busy = pool.busy_pids();
    if (!busy.empty()) return busy.front();
    std::this_thread::sleep_for(10ms);
  }
  return -1;
}

// Whether `count` callers wait in the pool's line (within a few seconds): a test that orders
// calls by when they reached the pool waits for each to be in line before it adds the next.
bool wait_callers(WorkerPool& pool, std::size_t count) {
  for (int i = 0; i < 1000; ++i) {
    if (pool.callers_waiting() == count) return true;
    std::this_thread::sleep_for(5ms);
  }
  return false;
}

TEST(WorkerPool, AnswersTravelApartFromTheWorkersStandardOutput) {
  WorkerPool pool(options());
  const Value value = Value::map({{Value::keyword("text"), Value("é\n\x01")}, {Value::keyword("n"), Value::ratio(1, 3)}});
  EXPECT_EQ(pool.call(op("echo", {{Value::keyword("value"), value}})), value);
  EXPECT_EQ(pool.call(op("echo", {{Value::keyword("value"), Value(7)}})), Value(7)) << "the same worker serves again";
}

// Every way a call can fail: only that call fails, the message says why, and the next call is
// served (by the same worker when it survived, by a new one otherwise).
TEST(WorkerPool, AFailedCallLeavesThePoolServing) {
  struct Case {
    const char* name;
    Value request;
    const char* message;
    bool survives;
  };
  const std::vector<Case> cases = {
      {"error in the request", op("fail"), "the request failed", true},
      {"crash", op("crash"), "crashed (signal 6)", false},
      {"past the time limit", sleep_op(10000, "sleep-uninterruptibly"), "did not finish within", false},
  };
  for (const auto& c : cases) {
    PoolOptions o = options();
    // Long enough for a worker to start on a busy machine, short enough to wait out.
    o.time_limit = 3s;
    WorkerPool pool(o);
    const pid_t before = worker_pid(pool);
    try {
      pool.call(c.request);
      ADD_FAILURE() << c.name << ": no failure";
    } catch (const WorkerFailed& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
    }
    const pid_t after = worker_pid(pool);
    EXPECT_EQ(after == before, c.survives) << c.name;
    if (!c.survives) { EXPECT_TRUE(gone(before)) << c.name << ": the failed worker is reaped"; }
  }
}

TEST(WorkerPool, AWorkerKilledInTheMiddleOfACallFailsOnlyThatCall) {
  WorkerPool pool(options());
  auto running = std::async(std::launch::async, [&] { return pool.call(sleep_op(30000)); });
  const pid_t busy = wait_busy(pool);
  ASSERT_GT(busy, 0);
  ::kill(busy, SIGKILL);
  EXPECT_THROW(running.get(), WorkerFailed);
  EXPECT_TRUE(gone(busy));
  EXPECT_EQ(pool.call(sleep_op(1)), Value("slept"));
}

// The ceiling holds during the call, not only after it (resident size under sanitizers), and
// a failed allocation ends the worker even where the code that allocated catches the failure.
TEST(WorkerPool, AWorkerGrowingPastItsMemoryCeilingFailsItsCallAndIsReplaced) {
  PoolOptions o = options();
  o.memory_limit_bytes = std::size_t{512} << 20;
  WorkerPool pool(o);
  for (const char* name : {"allocate", "allocate-swallowing"}) {
    const pid_t before = worker_pid(pool);
    try {
      const Value answer = pool.call(op(name, {{Value::keyword("mb"), Value(2048)}}));
      ADD_FAILURE() << name << ": answered " << (answer.kind() == Value::Kind::string ? answer.as_string() : "a count");
    } catch (const WorkerFailed& e) {
      EXPECT_NE(std::string(e.what()).find("ran out of memory: it went past its ceiling of 512 MiB"), std::string::npos)
          << e.what();
    }
    EXPECT_TRUE(gone(before)) << name;
    EXPECT_NE(worker_pid(pool), before) << name;
  }
}

// A worker that stays large after answering is replaced between calls: its answer is kept,
// and one under the bound serves call after call.
// Memory a C library or an aligned block failed to get goes where a failed operator new goes.
TEST(AllocationFailedDeathTest, GoesToTheCeilingWhenOneIsSetElseThrowsBadAlloc) {
  EXPECT_THROW(allocation_failed(), std::bad_alloc);
  EXPECT_EXIT(
      {
        std::set_new_handler([] { std::_Exit(12); });
        allocation_failed();
      },
      ::testing::ExitedWithCode(12), "");
}

TEST(WorkerPool, AWorkerResidentPastItsBoundIsReplacedAfterItAnswers) {
  if (!kFreedMemoryLeavesTheResidentSize)
    GTEST_SKIP() << "the address sanitizer's quarantine keeps what a call freed resident";
  PoolOptions o = options();
  o.resident_limit_bytes = std::size_t{256} << 20;
  WorkerPool pool(o);
  const pid_t first = worker_pid(pool);
  EXPECT_EQ(pool.call(op("allocate", {{Value::keyword("mb"), Value(64)}})), Value(64));
  EXPECT_EQ(worker_pid(pool), first) << "under its bound, the worker stays";
  EXPECT_EQ(pool.call(op("hold", {{Value::keyword("mb"), Value(384)}})), Value(384)) << "the call is answered";
  EXPECT_TRUE(gone(first)) << "and the worker replaced once it answered";
  const pid_t second = worker_pid(pool);
  EXPECT_NE(second, first);
  EXPECT_EQ(worker_pid(pool), second);
}

// A worker idle after a call that took much and freed it gives the freed pages back to the
// system by itself (it takes no call that would let its allocator do so), and serves on.
TEST(WorkerPool, AnIdleWorkerGivesBackWhatItsLastCallFreedAndServesOn) {
  if (!kAddressSpaceLimitWorks) GTEST_SKIP() << "a sanitizer's allocator keeps freed memory";
  WorkerPool pool(options());
  const pid_t pid = worker_pid(pool);
  const std::size_t before = resident_bytes(pid);
  ASSERT_EQ(pool.call(op("allocate", {{Value::keyword("mb"), Value(160)}})), Value(160));
  bool given_back = false;
  for (int i = 0; i < 500 && !given_back; ++i) {
    given_back = resident_bytes(pid) < before + (std::size_t{48} << 20);
    if (!given_back) std::this_thread::sleep_for(10ms);
  }
  EXPECT_TRUE(given_back) << (resident_bytes(pid) >> 20) << " MiB resident, " << (before >> 20) << " MiB before";
  EXPECT_EQ(pool.call(op("echo", {{Value::keyword("value"), Value(5)}})), Value(5));
  EXPECT_EQ(worker_pid(pool), pid) << "the same worker";
}

// A worker spends the wait before its first call on the pages its first files take: a first
// call that takes 8 MB finds them resident and free instead of faulting each in.
TEST(WorkerPool, AWorkerWaitingForItsFirstCallReadiesThePagesItTakes) {
  if (!kResidentSizeIsTheWorkers) GTEST_SKIP() << "a sanitizer's allocator keeps freed memory apart";
  WorkerPool pool(options());
  pool.start_workers(1);
  std::this_thread::sleep_for(100ms);
  const long long faults = pool.call(op("touch-faults", {{Value::keyword("mb"), Value(8)}})).as_int();
  const long long pages = (8 << 20) / ::sysconf(_SC_PAGESIZE);
  EXPECT_LT(faults, pages / 4) << "a cold heap faults in about " << pages;
}

// The pages readied go back to the heap as free pages the next blocks are carved from; a
// readying asked to stop at once readies nothing.
TEST(ReadyFreePages, TheBlocksAskedForNextTakeNoPageFault) {
  if (!kResidentSizeIsTheWorkers) GTEST_SKIP() << "a sanitizer's allocator keeps freed memory apart";
  const auto faults_of_8_mb = [] {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    const long before = usage.ru_minflt;
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    std::vector<std::unique_ptr<char[]>> blocks;
    for (int i = 0; i < 32; ++i) {
      blocks.emplace_back(new char[std::size_t{256} << 10]);
      for (std::size_t at = 0; at < (std::size_t{256} << 10); at += page) blocks.back()[at] = 1;
    }
    ::getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt - before;
  };
  return_free_memory();
  const long cold = faults_of_8_mb();
  return_free_memory();
  EXPECT_EQ(ready_free_pages(std::size_t{16} << 20, [] { return true; }), 0u);
  EXPECT_EQ(ready_free_pages(std::size_t{16} << 20), std::size_t{16} << 20);
  const long readied = faults_of_8_mb();
  if (cold < 1024) GTEST_SKIP() << "this allocator keeps freed pages itself (" << cold << " faults cold)";
  EXPECT_LT(readied, cold / 4) << cold << " faults cold";
}

// A pool of workers that return their free memory at once, and a run of two calls served by
// its worker, the first taking 160 MB and freeing it (it waits until the second is queued
// behind it).
PoolOptions returning_free_memory_at_once() {
  PoolOptions o = options();
  o.arguments = {"--return-free-memory-at-once"};
  return o;
}
void serve_a_run_freeing_160_mb(WorkerPool& pool) {
  auto large = std::async(std::launch::async, [&] {
    return pool.call(op("when-queued", {{Value::keyword("then"), op("allocate", {{Value::keyword("mb"), Value(160)}})}}));
  });
  ASSERT_NE(wait_busy(pool), -1);
  EXPECT_EQ(pool.call(op("echo", {{Value::keyword("value"), Value(5)}})), Value(5));
  ASSERT_EQ(large.get(), Value(160));
}

// One that returns its free memory at once does so as soon as it has answered the last of a run
// of calls with no next call waiting, not over the allocator's decay of a second: a server just
// done with a round otherwise held in every worker what its last files freed.
TEST(WorkerPool, AnIdleWorkerGivesBackWhatARunOfCallsFreedWellWithinTheAllocatorsDecay) {
  if (!kAddressSpaceLimitWorks) GTEST_SKIP() << "a sanitizer's allocator keeps freed memory";
  WorkerPool pool(returning_free_memory_at_once());
  const pid_t pid = worker_pid(pool);
  const std::size_t before = resident_bytes(pid);
  const auto start = std::chrono::steady_clock::now();
  serve_a_run_freeing_160_mb(pool);
  // Left to a decay of a second, about a third of the pages would still be resident after 600
  // ms; nearly all are gone here.
  bool given_back = false;
  while (!given_back && std::chrono::steady_clock::now() - start < 600ms) {
    given_back = resident_bytes(pid) < before + (std::size_t{16} << 20);
    if (!given_back) std::this_thread::sleep_for(5ms);
  }
  EXPECT_TRUE(given_back) << (resident_bytes(pid) >> 20) << " MiB resident, " << (before >> 20) << " MiB before";
  EXPECT_EQ(worker_pid(pool), pid) << "the same worker";
}

// Between the files of a round the next call can come a moment after the worker answered the
// last: it waits that moment before giving its pages back, which eight workers over a large
// repository otherwise faulted in again after every such gap.
TEST(WorkerPool, AWorkerThatReturnsItsFreeMemoryAtOnceKeepsItsPagesForACallComingInTheGap) {
  if (!kAddressSpaceLimitWorks) GTEST_SKIP() << "a sanitizer's allocator keeps freed memory";
  WorkerPool pool(returning_free_memory_at_once());
  const pid_t pid = worker_pid(pool);
  const std::size_t before = resident_bytes(pid);
  serve_a_run_freeing_160_mb(pool);
  const auto answered = std::chrono::steady_clock::now();
  const auto resident = static_cast<std::size_t>(pool.call(op("resident")).as_int());
  // Only a call that reached the worker within the gap shows anything; a machine too busy to
  // send it in time proves nothing either way.
  if (std::chrono::steady_clock::now() - answered > kGapWithinARound / 2)
    GTEST_SKIP() << "the next call took longer than the gap to reach the worker";
  // Given back at once, the worker held some 9 MiB again here. Kept, it holds the 160 MiB less
  // what the allocator's own decay purged while the answers travelled (on a loaded machine a
  // tenth of a second of them can pass unseen by the check above): the line is the one the
  // test before draws for pages given back.
  EXPECT_GT(resident, before + (std::size_t{16} << 20))
      << (resident >> 20) << " MiB resident, " << (before >> 20) << " MiB before";
  EXPECT_EQ(worker_pid(pool), pid) << "the same worker";
}

// A worker past its shedding bound drops what it caches before it answers and stays; one that
// holds more than its resident limit once it has shed everything it can is replaced.
TEST(WorkerPool, AWorkerPastItsSheddingBoundShedsItsCachesAndIsKept) {
  if (!kResidentSizeIsTheWorkers) GTEST_SKIP() << "a sanitizer's shadow and quarantine count in the resident size";
  PoolOptions o = options();
  o.shed_resident_bytes = std::size_t{160} << 20;
  o.resident_limit_bytes = std::size_t{320} << 20;
  WorkerPool pool(o);
  const pid_t first = worker_pid(pool);
  EXPECT_EQ(pool.call(op("cache", {{Value::keyword("mb"), Value(64)}})), Value(64));
  EXPECT_EQ(pool.call(op("cached")), Value(64)) << "under its bound, the worker keeps its cache";
  EXPECT_EQ(pool.call(op("cache", {{Value::keyword("mb"), Value(256)}})), Value(256)) << "the call is answered";
  EXPECT_EQ(worker_pid(pool), first) << "past its shedding bound, the worker stays";
  const auto kept = pool.call(op("cached")).as_int();
  EXPECT_GT(kept, 0) << "and keeps the part of its cache that fits";
  EXPECT_LT(kept, 160) << "the oldest part went";
  EXPECT_EQ(pool.call(op("hold", {{Value::keyword("mb"), Value(384)}})), Value(384)) << "the call is answered";
  EXPECT_TRUE(gone(first)) << "what it cannot shed past its resident limit replaces it";
  EXPECT_NE(worker_pid(pool), first);
}

// The decision of one look, with the resident size given; the size it gives back is the one
// after its shedding (the worker's answer reports it without reading the size again).
TEST(WorkerPool, ShedPastBoundShedsOnlyPastItAndOnlyUntilUnder) {
  struct Case {
    std::size_t resident;  // before any shedding
    std::size_t things;    // what the worker holds, each worth 10
    std::size_t shed;      // expected
    std::size_t after;     // expected resident size given back
  };
  for (const Case c : {Case{90, 5, 0, 90}, Case{100, 5, 0, 100}, Case{125, 5, 3, 95}, Case{125, 2, 2, 105},
                       Case{500, 0, 0, 500}}) {
    std::size_t resident = c.resident, things = c.things;
    Shedding s;
    s.bound = 100;
    s.resident = [&] { return resident; };
    s.shed_one = [&] {
      if (things == 0) return false;
      --things;
      resident -= 10;
      return true;
    };
    const ShedLook look = shed_past_bound(s);
    EXPECT_EQ(look.shed, c.shed) << c.resident << " " << c.things;
    EXPECT_EQ(look.resident, c.after) << c.resident << " " << c.things;
    EXPECT_EQ(look.resident, resident) << "the size after the last change";
  }
}

// The resident kB of the mapping that starts at `at`, from this process's smaps.
std::size_t mapping_resident_kb(const void* at) {
  std::ifstream in("/proc/self/smaps");
  std::string line;
  bool inside = false;
  const auto begin = reinterpret_cast<std::uintptr_t>(at);
  while (std::getline(in, line)) {
    unsigned long long from = 0, to = 0;
    if (std::sscanf(line.c_str(), "%llx-%llx ", &from, &to) == 2 && line.find(':') > line.find(' ')) {
      inside = from == begin;
      continue;
    }
    std::size_t kb = 0;
    if (inside && std::sscanf(line.c_str(), "Rss: %zu kB", &kb) == 1) return kb;
  }
  return 0;
}

// The pages a read-only mapping of a file read go; those of a mapping written and then made
// read-only (as relocated data is) stay, and both still read what they held.
TEST(ReleaseMappedFilePages, LetsGoOfReadOnlyFilePagesAndKeepsWrittenOnes) {
  vx_test::TempDir dir;
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)), pages = 64;
  std::string content(page * pages, '\0');
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>('a' + i % 23);
  const auto path = dir.write("mapped.bin", content);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  auto* read_only = static_cast<const char*>(::mmap(nullptr, content.size(), PROT_READ, MAP_PRIVATE, fd, 0));
  auto* written = static_cast<char*>(::mmap(nullptr, content.size(), PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0));
  ::close(fd);
  ASSERT_NE(read_only, MAP_FAILED);
  ASSERT_NE(written, MAP_FAILED);
  EXPECT_EQ(std::string_view(read_only, content.size()), content);
  for (std::size_t p = 0; p < pages; ++p) written[p * page] = '!';
  ASSERT_EQ(::mprotect(written, content.size(), PROT_READ), 0);
  ASSERT_GE(mapping_resident_kb(read_only), page * pages / 1024);

  EXPECT_GE(release_mapped_file_pages(), page * pages);
  EXPECT_EQ(mapping_resident_kb(read_only), 0u);
  EXPECT_GE(mapping_resident_kb(written), page * pages / 1024) << "written pages are the process's own";
  EXPECT_EQ(std::string_view(read_only, content.size()), content) << "read again from the file";
  for (std::size_t p = 0; p < pages; ++p) EXPECT_EQ(written[p * page], '!') << p;
  ::munmap(const_cast<char*>(read_only), content.size());
  ::munmap(written, content.size());
}

// Cancelling the caller sends its worker a stop: a worker that lets go of the request in time
// is kept, one that does not is killed after the grace and replaced.
TEST(WorkerPool, CancellingTheCallerStopsTheWorkersRequest) {
  for (const char* sleeper : {"sleep", "sleep-uninterruptibly"}) {
    const bool kept = std::string(sleeper) == "sleep";
    PoolOptions o = options();
    // A worker that lets go is waited for however busy the machine is; one that does not, briefly.
    o.grace = kept ? std::chrono::milliseconds(20000) : std::chrono::milliseconds(300);
    WorkerPool pool(o);
    const pid_t before = worker_pid(pool);
    auto token = CancellationToken::create();
    auto running = std::async(std::launch::async, [&] {
      CancellationScope scope(token);
      return pool.call(sleep_op(30000, sleeper));
    });
    ASSERT_GT(wait_busy(pool), 0);
    token->cancel();
    EXPECT_THROW(running.get(), Interrupted) << sleeper;
    EXPECT_EQ(gone(before), !kept) << sleeper;
    EXPECT_EQ(worker_pid(pool) == before, kept) << sleeper;
  }
}

// The test worker spoken to directly over its two pipes, so that a test can queue calls and
// stops in an order of its own.
class RawWorker {
 public:
  RawWorker() {
    int req[2], ans[2];
    if (::pipe2(req, O_CLOEXEC) != 0 || ::pipe2(ans, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, req[0], kRequestFd);
    posix_spawn_file_actions_adddup2(&actions, ans[1], kAnswerFd);
    std::string exe = VX_TEST_WORKER_BINARY, mode = kWorkerModeWord, limit = "-", shed = "-";
    char* argv[] = {exe.data(), mode.data(), limit.data(), shed.data(), nullptr};
    if (::posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, environ) != 0) throw std::runtime_error("spawn");
    posix_spawn_file_actions_destroy(&actions);
    ::close(req[0]);
    ::close(ans[1]);
    to_worker_ = req[1];
    from_worker_ = ans[0];
  }
  ~RawWorker() {
    ::close(to_worker_);  // ends the worker
    if (from_worker_ >= 0) ::close(from_worker_);
    if (reaped_) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  // As a parent that is gone: nobody reads the answers any more.
  void stop_reading() {
    ::close(from_worker_);
    from_worker_ = -1;
  }
  // How the worker ended, once it has.
  int wait_status() {
    int status = 0;
    if (::waitpid(pid, &status, 0) == pid) reaped_ = true;
    return status;
  }
  void send(const char* kind, long long id, std::optional<Value> request = std::nullopt) {
    std::vector<Value> items{Value::keyword(kind), Value(id)};
    if (request) items.push_back(*request);
    write_frame(to_worker_, Value::vector(std::move(items)));
  }
  // The next answer, or nothing when none comes within `wait`.
  std::optional<Value> answer(std::chrono::milliseconds wait) {
    pollfd p{from_worker_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(wait.count())) <= 0) return std::nullopt;
    return read_frame(from_worker_);
  }

  pid_t pid = -1;

 private:
  int to_worker_ = -1, from_worker_ = -1;
  bool reaped_ = false;
};

// A worker whose parent stopped reading ends at its next answer with the exit that says so: the
// write fails, and no SIGPIPE kills it on the way.
TEST(WorkerProtocol, AWorkerWhoseAnswersNobodyReadsEndsWithItsOwnExit) {
  RawWorker worker;
  worker.stop_reading();
  worker.send("call", 1, op("pid"));
  const int status = worker.wait_status();
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

// A stop for a call the worker has queued but not yet taken (it arrived while another call
// ran) drops that call: it is answered `cancelled` as soon as the worker is free, without
// running, and the same worker serves the next call.
TEST(WorkerProtocol, AStopBeforeTheWorkerTakesTheCallDropsIt) {
  RawWorker worker;
  worker.send("call", 1, sleep_op(500));
  worker.send("call", 2, sleep_op(60000, "sleep-uninterruptibly"));
  worker.send("stop", 2);
  // An answer gives the worker's resident size after the call's value.
  const auto ok_with = [](const Value& answer, long long id, const Value& value) {
    return answer.is_sequential() && answer.items().size() == 4 && answer.items()[0] == Value::keyword("ok") &&
           answer.items()[1] == Value(id) && answer.items()[2] == value &&
           answer.items()[3].kind() == Value::Kind::integer && answer.items()[3].as_int() > 0;
  };
  auto first = worker.answer(20s);
  ASSERT_TRUE(first);
  EXPECT_TRUE(ok_with(*first, 1, Value("slept"))) << first->items().size();
  auto second = worker.answer(20s);
  ASSERT_TRUE(second) << "the stopped call ran";
  EXPECT_EQ(*second, Value::vector({Value::keyword("cancelled"), Value(2)}));
  worker.send("call", 3, op("pid"));
  auto third = worker.answer(20s);
  ASSERT_TRUE(third);
  EXPECT_TRUE(ok_with(*third, 3, Value(static_cast<long long>(worker.pid))));
}

TEST(WorkerPool, CallsRunSideBySideInSeparateWorkers) {
  WorkerPool pool(options(3));
  std::vector<std::future<Value>> calls;
  for (int i = 0; i < 3; ++i) calls.push_back(std::async(std::launch::async, [&] { return pool.call(sleep_op(400)); }));
  // All three are inside a worker at once.
  bool all_busy = false;
  for (int i = 0; i < 300 && !all_busy; ++i) {
    all_busy = pool.busy_pids().size() == 3;
    if (!all_busy) std::this_thread::sleep_for(2ms);
  }
  EXPECT_TRUE(all_busy);
  for (auto& c : calls) EXPECT_EQ(c.get(), Value("slept"));
}

// Calls of one affinity go to one worker, so that its caches serve them all. While that
// worker is busy, a call of an affinity it served waits for it (a worker that never read the
// file would take far longer), unless a few calls are ahead of it there; a call of an affinity
// no worker served yet takes a free worker instead of waiting. Every worker that served an
// affinity serves it after.
TEST(WorkerPool, CallsOfOneAffinityGoToOneWorker) {
  WorkerPool pool(options(3));
  std::vector<std::future<Value>> warm;
  for (int i = 0; i < 3; ++i) warm.push_back(std::async(std::launch::async, [&] { return pool.call(sleep_op(300)); }));
  for (auto& c : warm) c.get();
  ASSERT_EQ(pool.pids().size(), 3u);
  std::set<pid_t> seen;
  for (std::size_t affinity : {0u, 1u, 2u}) {
    const auto pid = pool.call(op("pid"), affinity + 3);
    seen.insert(static_cast<pid_t>(pid.as_int()));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(pool.call(op("pid"), affinity + 3), pid) << affinity;
  }
  EXPECT_EQ(seen.size(), 3u) << "each affinity has a worker of its own";

  const pid_t own = static_cast<pid_t>(pool.call(op("pid"), 3).as_int());
  auto busy = std::async(std::launch::async, [&] { return pool.call(sleep_op(2500), 3); });
  while (pool.busy_pids().empty()) std::this_thread::sleep_for(2ms);
  ASSERT_EQ(pool.busy_pids().front(), own);
  EXPECT_NE(pool.call(op("pid"), 6).as_int(), own) << "an affinity never served takes a free worker";
  // Calls wait for their own worker until kCallsAheadBeforeAnotherWorker are ahead there; the
  // next takes a free one at once.
  std::vector<std::future<Value>> waiting;
  for (std::size_t i = 1; i < kCallsAheadBeforeAnotherWorker; ++i) {
    waiting.push_back(std::async(std::launch::async, [&] { return pool.call(op("pid"), 3); }));
    std::this_thread::sleep_for(50ms);
  }
  auto last = std::async(std::launch::async, [&] { return pool.call(op("pid"), 3); });
  ASSERT_EQ(last.wait_for(1000ms), std::future_status::ready) << "a call behind a long queue does not wait";
  const auto moved = last.get().as_int();
  EXPECT_NE(moved, own);
  EXPECT_EQ(pool.call(op("pid"), 3).as_int(), moved) << "both workers that served it now serve it";
  EXPECT_EQ(busy.wait_for(0ms), std::future_status::timeout) << "the busy call took the time the test needs";
  for (auto& w : waiting) EXPECT_EQ(w.get().as_int(), own) << "a served affinity waits for its worker";
  EXPECT_EQ(busy.get(), Value("slept"));
}

// More callers than workers: a worker that answers goes straight to the next waiting caller
// with its request. Every caller gets its own answer; a crash fails only its own call (the
// next waiter gets a new worker); a waiter cancelled before its turn leaves the queue, and one
// cancelled after its request went out is interrupted once the worker let go of it.
TEST(WorkerPool, WaitingCallersEachGetTheirOwnAnswerFromTheWorkerHandedOver) {
  WorkerPool pool(options(2));
  std::vector<std::future<Value>> calls;
  for (int i = 0; i < 12; ++i)
    calls.push_back(std::async(std::launch::async, [&pool, i] {
      return pool.call(op("echo", {{Value::keyword("value"), Value(i)}}));
    }));
  for (int i = 0; i < 12; ++i) EXPECT_EQ(calls[i].get(), Value(i));

  auto first = std::async(std::launch::async, [&] { return pool.call(sleep_op(300)); });
  auto second = std::async(std::launch::async, [&] { return pool.call(sleep_op(300)); });
  ASSERT_GT(wait_busy(pool), 0);
  std::this_thread::sleep_for(50ms);
  auto crashing = std::async(std::launch::async, [&] { return pool.call(op("crash")); });
  auto after_crash = std::async(std::launch::async, [&] { return pool.call(sleep_op(1)); });
  auto token = CancellationToken::create();
  auto cancelled = std::async(std::launch::async, [&] {
    CancellationScope scope(token);
    return pool.call(sleep_op(30000));
  });
  std::this_thread::sleep_for(50ms);
  token->cancel();
  EXPECT_EQ(first.get(), Value("slept"));
  EXPECT_EQ(second.get(), Value("slept"));
  EXPECT_THROW(crashing.get(), WorkerFailed);
  EXPECT_EQ(after_crash.get(), Value("slept"));
  EXPECT_THROW(cancelled.get(), Interrupted);
  EXPECT_EQ(pool.call(op("echo", {{Value::keyword("value"), Value(42)}})), Value(42)) << "the workers stay in step";
}

// Many more callers than workers, with affinities that keep some of them to one worker (so a
// freed worker may rest while they wait), none at all, or one each: only the caller a worker
// is handed to is woken, so a wake that goes to nobody would leave a caller waiting for ever.
// Every call gets its own answer, and the workers serve on after a round with some cancelled.
TEST(WorkerPool, EveryCallerIsServedUnderContentionWhenOnlyTheOneHandedAWorkerIsWoken) {
  WorkerPool pool(options(3));
  struct Mix {
    const char* name;
    std::function<std::optional<std::size_t>(int thread, int call)> affinity;
  };
  const std::vector<Mix> mixes = {
      {"no affinity", [](int, int) { return std::nullopt; }},
      {"two affinities kept to their workers", [](int t, int) { return std::optional<std::size_t>(t % 2); }},
      {"one affinity each", [](int t, int c) { return std::optional<std::size_t>(100 + t * 31 + c); }},
      {"mixed", [](int t, int c) {
         return (t + c) % 3 == 0 ? std::nullopt : std::optional<std::size_t>((t * c) % 5);
       }},
  };
  constexpr int kThreads = 16, kCalls = 12;
  for (const auto& mix : mixes) {
    std::vector<std::future<int>> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.push_back(std::async(std::launch::async, [&, t] {
        int right = 0;
        for (int c = 0; c < kCalls; ++c) {
          const long long value = t * 1000 + c;
          // Now and then a call that takes a moment, so hand-overs and free workers interleave.
          const Value request = c % 4 == 3 ? sleep_op(3) : op("echo", {{Value::keyword("value"), Value(value)}});
          const Value answer = pool.call(request, mix.affinity(t, c));
          right += answer == (c % 4 == 3 ? Value("slept") : Value(value)) ? 1 : 0;
        }
        return right;
      }));
    for (auto& t : threads) {
      ASSERT_EQ(t.wait_for(60s), std::future_status::ready) << mix.name << ": a caller was never woken";
      EXPECT_EQ(t.get(), kCalls) << mix.name;
    }
  }

  // Callers cancelled while they wait leave the queue; those behind them are still served.
  std::vector<CancellationTokenPtr> tokens;
  std::vector<std::future<Value>> calls;
  for (int i = 0; i < 12; ++i) {
    tokens.push_back(CancellationToken::create());
    calls.push_back(std::async(std::launch::async, [&pool, token = tokens.back(), i] {
      CancellationScope scope(token);
      return pool.call(i % 3 == 0 ? sleep_op(200) : op("echo", {{Value::keyword("value"), Value(i)}}),
                       std::optional<std::size_t>(i % 2));
    }));
  }
  std::this_thread::sleep_for(50ms);
  for (int i = 1; i < 12; i += 4) tokens[static_cast<std::size_t>(i)]->cancel();
  for (int i = 0; i < 12; ++i) {
    auto& call = calls[static_cast<std::size_t>(i)];
    ASSERT_EQ(call.wait_for(60s), std::future_status::ready) << "call " << i << " was never woken";
    try {
      EXPECT_EQ(call.get(), i % 3 == 0 ? Value("slept") : Value(i)) << i;
    } catch (const Interrupted&) {
      EXPECT_EQ(i % 4, 1) << "only the cancelled calls end interrupted";
    }
  }
  EXPECT_EQ(pool.call(op("echo", {{Value::keyword("value"), Value(7)}})), Value(7));
}

// A file of its own marking the moment a worker has its next call queued behind the running one.
class Mark {
 public:
  Mark() {
    char name[] = "/tmp/vx-worker-mark-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd >= 0) ::close(fd);
    path_ = name;
    ::unlink(path_.c_str());
  }
  ~Mark() { ::unlink(path_.c_str()); }
  Value value() const { return Value(path_); }
  bool wait() const {
    for (int i = 0; i < 3000; ++i) {
      if (::access(path_.c_str(), F_OK) == 0) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }

 private:
  std::string path_;
};

Value when_queued(const Mark& mark, Value then) {
  return op("when-queued", {{Value::keyword("mark"), mark.value()}, {Value::keyword("then"), std::move(then)}});
}

// A call on a thread of its own, cancelled when `token` is.
std::future<Value> call_cancellable(WorkerPool& pool, const CancellationTokenPtr& token, Value request) {
  return std::async(std::launch::async, [&pool, token, request = std::move(request)] {
    CancellationScope scope(token);
    return pool.call(request);
  });
}

// A one-worker pool that has served one call and runs a long one: calls added one after
// another wait their turns, the first of them in the worker behind the running call.
struct WaitingLine {
  WorkerPool pool{options(1)};
  Mark mark;
  std::future<Value> running;
  std::vector<std::pair<std::string, std::future<Value>>> calls;

  // False (with the test's failure) when it could not be set up.
  ::testing::AssertionResult start() {
    if (pool.call(op("turn")) != Value(1)) return ::testing::AssertionFailure() << "no first turn";
    running = std::async(std::launch::async, [this] { return pool.call(when_queued(mark, sleep_op(1500))); });
    if (wait_busy(pool) <= 0) return ::testing::AssertionFailure() << "the long call never ran";
    return ::testing::AssertionSuccess();
  }
  void add(std::string name, std::function<Value(WorkerPool&)> call) {
    calls.emplace_back(std::move(name), std::async(std::launch::async, [this, call] { return call(pool); }));
    // The first goes into the worker behind the running call (the test waits for its mark);
    // each after it waits in line before the next is added.
    if (calls.size() > 1) EXPECT_TRUE(wait_callers(pool, calls.size() - 1)) << calls.back().first << " never waited in line";
  }
  // Each call's turn in the worker, checked against `expected` once the running call ended.
  void expect_turns(const std::vector<std::pair<std::string, long long>>& expected) {
    ASSERT_EQ(running.wait_for(0ms), std::future_status::timeout) << "the running call took the time the test needs";
    EXPECT_EQ(running.get(), Value("slept"));
    ASSERT_EQ(calls.size(), expected.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
      ASSERT_EQ(calls[i].first, expected[i].first);
      EXPECT_EQ(calls[i].second.get(), Value(expected[i].second)) << calls[i].first;
    }
  }
};

// An urgent call (what the editor asks for the file being typed) goes ahead of every batch call
// still waiting, however long those have waited; urgent calls keep their own order among
// themselves. The batch call already in the worker behind the running one is not overtaken:
// the worker holds it.
TEST(WorkerPool, UrgentCallsAreServedBeforeTheWaitingBatchInTheirOwnOrder) {
  WaitingLine line;
  ASSERT_TRUE(line.start());
  const auto add = [&](std::string name, CallPriority priority) {
    line.add(std::move(name), [priority](WorkerPool& pool) { return pool.call(op("turn"), std::nullopt, priority); });
  };
  add("batch in the worker", CallPriority::batch);
  ASSERT_TRUE(line.mark.wait()) << "the first batch call never reached the busy worker";
  add("batch 1", CallPriority::batch);
  add("batch 2", CallPriority::batch);
  add("urgent 1", CallPriority::urgent);
  add("batch 3", CallPriority::batch);
  add("urgent 2", CallPriority::urgent);
  add("urgent 3", CallPriority::urgent);
  line.expect_turns({{"batch in the worker", 2}, {"batch 1", 6}, {"batch 2", 7}, {"urgent 1", 3},
                     {"batch 3", 8}, {"urgent 2", 4}, {"urgent 3", 5}});
}

// Batch calls made under a place wait in the order of their places, whenever each reached the
// pool, ahead of those made under none (which keep their arrival order).
TEST(WorkerPool, WaitingBatchCallsAreServedInTheOrderOfTheirPlaces) {
  WaitingLine line;
  ASSERT_TRUE(line.start());
  const auto add = [&](std::string name, std::optional<std::int64_t> place) {
    line.add(std::move(name), [place](WorkerPool& pool) {
      const CallPlace scope(place);
      return pool.call(op("turn"));
    });
  };
  add("in the worker, place 9", 9);
  ASSERT_TRUE(line.mark.wait()) << "the first call never reached the busy worker";
  add("place 5", 5);
  add("none 1", std::nullopt);
  add("place 3", 3);
  add("none 2", std::nullopt);
  add("place 4", 4);
  add("place 3 again", 3);
  line.expect_turns({{"in the worker, place 9", 2}, {"place 5", 6}, {"none 1", 7}, {"place 3", 3},
                     {"none 2", 8}, {"place 4", 5}, {"place 3 again", 4}});
  EXPECT_FALSE(CallPlace::current()) << "a place lasts for its scope";
}

// A worker just started holds nothing for any waiter: it goes to the first in line, not to the
// first whose affinity names its slot.
TEST(WorkerPool, AWorkerStartedAheadGoesToTheFirstWaiter) {
  if (!kForksFromWarmParent) GTEST_SKIP() << "a sanitizer build forks no warm parent";
  WorkerPool pool(options(2));
  // Both are started ahead, slot 0 first, their forks held back by a warm-up meanwhile (until
  // the three calls wait), so the calls below wait for them.
  vx_test::TempDir dir("vx-started-ahead");
  const std::string begun = (dir.path() / "begun").string();
  const std::string gate = (dir.path() / "gate").string();
  ASSERT_TRUE(pool.warm_up(op("mark", {{Value::keyword("mark"), Value(begun)},
                                       {Value::keyword("then"), op("await", {{Value::keyword("file"), Value(gate)},
                                                                             {Value::keyword("ms"), Value(2000)}})}})));
  for (int i = 0; i < 500 && !std::filesystem::exists(begun); ++i) std::this_thread::sleep_for(10ms);
  ASSERT_TRUE(std::filesystem::exists(begun)) << "the warm-up is under way";
  pool.start_workers(2);
  // Affinity 1 names slot 1, affinity 0 slot 0. The first waiter is the first call the first
  // worker up serves, the second the first the other serves: it does not go in behind the
  // first while the other worker is about to come free. The first call lasts until both are
  // up: one that answered at once would free its worker for the second waiter, rightly.
  auto first = std::async(std::launch::async, [&] {
    return pool.call(op("sleep", {{Value::keyword("ms"), Value(500)}, {Value::keyword("then"), op("turn")}}), 1);
  });
  ASSERT_TRUE(wait_callers(pool, 1));
  auto second = std::async(std::launch::async, [&] { return pool.call(op("turn"), 0); });
  ASSERT_TRUE(wait_callers(pool, 2));
  auto third = std::async(std::launch::async, [&] { return pool.call(op("turn"), 0); });
  const bool three_wait = wait_callers(pool, 3);
  std::fclose(std::fopen(gate.c_str(), "w"));
  ASSERT_TRUE(three_wait) << "the three wait before a worker is up";
  EXPECT_EQ(first.get(), Value(1)) << "the first waiter had the worker started first";
  EXPECT_EQ(second.get(), Value(1)) << "the second waiter had the other";
  EXPECT_EQ(third.get(), Value(2));
}

// An urgent call keeps to the worker that served its affinity while only that worker's running
// call is ahead of it there; where a batch call is queued behind that one, it takes a free
// worker at once instead (a batch call of the same affinity waits, as calls of one affinity do).
TEST(WorkerPool, AnUrgentCallLeavesItsWorkerOnlyWhereBatchWorkIsQueuedThere) {
  struct Case {
    const char* name;
    bool batch_queued;  // a batch call waits behind the running one at the affinity's worker
    bool own_worker;    // the urgent call is answered there
  };
  for (const Case& c : {Case{"running call only", false, true}, Case{"batch call queued behind", true, false}}) {
    WorkerPool pool(options(2));
    std::vector<std::future<Value>> warm;
    for (int i = 0; i < 2; ++i) warm.push_back(std::async(std::launch::async, [&] { return pool.call(sleep_op(300)); }));
    for (auto& w : warm) w.get();
    ASSERT_EQ(pool.pids().size(), 2u) << c.name;
    const Value own = pool.call(op("pid"), 3);
    const Mark mark;
    auto running = std::async(std::launch::async, [&] {
      return pool.call(c.batch_queued ? when_queued(mark, sleep_op(1500)) : sleep_op(1000), 3);
    });
    ASSERT_GT(wait_busy(pool), 0) << c.name;
    std::optional<std::future<Value>> queued;
    if (c.batch_queued) {
      queued = std::async(std::launch::async, [&] { return pool.call(op("pid"), 3); });
      ASSERT_TRUE(mark.wait()) << c.name << ": the batch call never reached the busy worker";
    }
    auto urgent = std::async(std::launch::async, [&] { return pool.call(op("pid"), 3, CallPriority::urgent); });
    if (!c.own_worker) {
      ASSERT_EQ(urgent.wait_for(1000ms), std::future_status::ready) << c.name << ": an urgent call waited for the batch";
      EXPECT_EQ(running.wait_for(0ms), std::future_status::timeout) << c.name << ": the running call took the time the test needs";
    }
    EXPECT_EQ(urgent.get() == own, c.own_worker) << c.name;
    EXPECT_EQ(running.get(), Value("slept")) << c.name;
    if (queued) { EXPECT_EQ(queued->get(), own) << c.name << ": the batch call keeps to its worker"; }
  }
}

// With no worker free, a call goes in behind a running one: its request is in the worker before
// that call has answered, so the worker starts it at once. Whatever ends the call ahead (its
// answer, a crash, the time limit, a replacement for its size, its caller's cancellation), the
// queued call gets its own answer: from the same worker when it stays, else from a new one,
// which its request is written to again.
TEST(WorkerPool, ACallQueuedBehindARunningOneSurvivesWhatEndsThatCall) {
  struct Case {
    const char* name;
    Value then;           // the call ahead, once the call behind it is in the worker
    bool answers;         // the call ahead is answered (else it fails)
    bool cancelled;       // its caller is cancelled once the call behind is in the worker
    bool same_worker;     // the worker that ran it answers the queued call
  };
  const std::vector<Case> cases = {
      {"answered", sleep_op(1), true, false, true},
      {"crash", op("crash"), false, false, false},
      {"past the time limit", sleep_op(60000, "sleep-uninterruptibly"), false, false, false},
      {"replaced for its size", op("hold", {{Value::keyword("mb"), Value(384)}}), true, false, false},
      {"cancelled", sleep_op(60000), false, true, true},
  };
  for (const auto& c : cases) {
    PoolOptions o = options(1);
    o.time_limit = 3s;
    o.grace = 20000ms;  // a worker that lets go of a cancelled call is kept however busy the machine
    o.resident_limit_bytes = std::size_t{256} << 20;
    WorkerPool pool(o);
    const pid_t first = worker_pid(pool);
    const Mark mark;
    auto token = CancellationToken::create();
    auto ahead = call_cancellable(pool, token, when_queued(mark, c.then));
    ASSERT_GT(wait_busy(pool), 0) << c.name;
    auto queued = std::async(std::launch::async, [&] { return pool.call(op("pid")); });
    ASSERT_TRUE(mark.wait()) << c.name << ": the next call never reached the busy worker";
    if (c.cancelled) token->cancel();
    try {
      ahead.get();
      EXPECT_TRUE(c.answers) << c.name;
    } catch (const WorkerFailed& e) {
      EXPECT_FALSE(c.answers || c.cancelled) << c.name << ": " << e.what();
    } catch (const Interrupted&) {
      EXPECT_TRUE(c.cancelled) << c.name;
    }
    const Value pid = queued.get();
    EXPECT_EQ(pid == Value(static_cast<long long>(first)), c.same_worker) << c.name;
    if (!c.same_worker) { EXPECT_TRUE(gone(first)) << c.name; }
    EXPECT_EQ(pool.call(op("pid")), pid) << c.name << ": the pool serves on with that worker";
  }
}

// A withdrawal takes back a call the worker holds but has not started, which then never runs;
// a call it started (or already answered) it keeps and answers. The worker says which at once,
// and stays in step.
TEST(WorkerProtocol, AWithdrawalTakesBackOnlyACallNotStarted) {
  RawWorker worker;
  const Mark mark;
  worker.send("call", 1, when_queued(mark, sleep_op(300)));
  worker.send("call", 2, op("echo", {{Value::keyword("value"), Value(2)}}));
  ASSERT_TRUE(mark.wait()) << "the second call never reached the worker";
  worker.send("withdraw", 1);
  worker.send("withdraw", 2);
  const auto reply = [](const char* kind, long long id) { return Value::vector({Value::keyword(kind), Value(id)}); };
  const auto answered = [](const std::optional<Value>& answer, const char* kind, long long id) {
    return answer && answer->is_sequential() && answer->items().size() >= 2 &&
           answer->items()[0] == Value::keyword(kind) && answer->items()[1] == Value(id);
  };
  EXPECT_EQ(worker.answer(20s), std::optional<Value>(reply("kept", 1))) << "the running call is kept";
  EXPECT_EQ(worker.answer(20s), std::optional<Value>(reply("withdrawn", 2)));
  EXPECT_TRUE(answered(worker.answer(20s), "ok", 1));
  worker.send("withdraw", 1);
  EXPECT_EQ(worker.answer(20s), std::optional<Value>(reply("kept", 1))) << "an answered call is kept";
  worker.send("call", 3, op("pid"));
  auto third = worker.answer(20s);
  EXPECT_TRUE(answered(third, "ok", 3)) << "the withdrawn call ran";
  ASSERT_TRUE(third);
  EXPECT_EQ(third->items()[2], Value(static_cast<long long>(worker.pid)));
}

// Two workers busy, and a call placed behind the first one's: whichever of them comes free
// first serves it. The second ending first takes it back from the first (which has not started
// it); the first crashing hands it to that worker's replacement, the crash failing only the
// call that ran there.
TEST(WorkerPool, ACallPlacedBehindALongOneGoesToTheWorkerThatComesFreeFirst) {
  struct Case {
    const char* name;
    Value first;     // the first worker's call, once the placed call is in that worker
    long long second_ms;  // how long the second worker's call sleeps
    bool crashes;    // the first call fails with its worker
  };
  const std::vector<Case> cases = {
      {"the second worker comes free", sleep_op(20000), 300, false},
      {"the first worker crashes", op("sleep", {{Value::keyword("ms"), Value(300)}, {Value::keyword("then"), op("crash")}}),
       20000, true},
  };
  for (const auto& c : cases) {
    PoolOptions o = options(2);
    o.grace = 20000ms;
    WorkerPool pool(o);
    const Mark mark;
    auto first_token = CancellationToken::create(), second_token = CancellationToken::create();
    auto first = call_cancellable(pool, first_token, when_queued(mark, c.first));
    const pid_t first_pid = wait_busy(pool);
    ASSERT_GT(first_pid, 0) << c.name;
    auto second = call_cancellable(pool, second_token, sleep_op(c.second_ms));
    pid_t second_pid = -1;
    for (int i = 0; i < 500 && second_pid <= 0; ++i) {
      for (pid_t p : pool.busy_pids())
        if (p != first_pid) second_pid = p;
      std::this_thread::sleep_for(10ms);
    }
    ASSERT_GT(second_pid, 0) << c.name;
    auto placed = std::async(std::launch::async, [&] { return pool.call(op("pid")); });
    ASSERT_TRUE(mark.wait()) << c.name << ": the call was not placed behind the first";
    ASSERT_EQ(placed.wait_for(15s), std::future_status::ready) << c.name << ": it waited for the long call";
    const Value pid = placed.get();
    if (c.crashes) {
      EXPECT_THROW(first.get(), WorkerFailed) << c.name;
      EXPECT_NE(pid, Value(static_cast<long long>(first_pid))) << c.name;
      EXPECT_NE(pid, Value(static_cast<long long>(second_pid))) << c.name << ": the second worker is still busy";
      EXPECT_EQ(second.wait_for(0ms), std::future_status::timeout) << c.name;
      second_token->cancel();
      EXPECT_THROW(second.get(), Interrupted) << c.name;
    } else {
      EXPECT_EQ(pid, Value(static_cast<long long>(second_pid))) << c.name;
      EXPECT_EQ(second.get(), Value("slept")) << c.name;
      EXPECT_EQ(first.wait_for(0ms), std::future_status::timeout) << c.name;
      first_token->cancel();
      EXPECT_THROW(first.get(), Interrupted) << c.name;
      EXPECT_EQ(worker_pid(pool), first_pid) << c.name << ": the first worker stayed in step";
    }
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(pool.call(op("echo", {{Value::keyword("value"), Value(i)}})), Value(i)) << c.name;
  }
}

// A call cancelled while queued behind another leaves at once, not after that call. The worker
// drops its request without running it, and the answer it gives for it is read and dropped,
// so the next caller of that worker gets its own answer.
TEST(WorkerPool, ACallCancelledWhileQueuedLeavesAtOnceAndItsAnswerIsDropped) {
  PoolOptions o = options(1);
  o.grace = 20000ms;
  o.time_limit = 20s;  // shorter than the dropped call would take, had it run
  WorkerPool pool(o);
  const pid_t worker = worker_pid(pool);
  const Mark mark;
  auto ahead_token = CancellationToken::create();
  auto ahead = call_cancellable(pool, ahead_token, when_queued(mark, sleep_op(60000)));
  ASSERT_GT(wait_busy(pool), 0);
  auto token = CancellationToken::create();
  auto queued = call_cancellable(pool, token, sleep_op(60000, "sleep-uninterruptibly"));
  ASSERT_TRUE(mark.wait());
  token->cancel();
  EXPECT_THROW(queued.get(), Interrupted);
  EXPECT_EQ(ahead.wait_for(0ms), std::future_status::timeout) << "the cancelled call waited for the one ahead";
  ahead_token->cancel();
  EXPECT_THROW(ahead.get(), Interrupted);
  EXPECT_EQ(pool.call(op("echo", {{Value::keyword("value"), Value(5)}})), Value(5));
  EXPECT_EQ(worker_pid(pool), worker) << "the worker stayed in step";
}

// Stopping with callers queued behind busy workers fails them all and leaves no worker.
TEST(WorkerPool, StopWithCallersWaitingEndsEveryWorker) {
  WorkerPool pool(options(1));
  std::vector<std::future<Value>> calls;
  for (int i = 0; i < 4; ++i) calls.push_back(std::async(std::launch::async, [&] { return pool.call(sleep_op(200)); }));
  const pid_t busy = wait_busy(pool);
  ASSERT_GT(busy, 0);
  std::this_thread::sleep_for(50ms);
  pool.stop();
  for (auto& c : calls) {
    try {
      c.get();
    } catch (const std::exception&) {
    }
  }
  EXPECT_TRUE(pool.pids().empty());
  EXPECT_TRUE(gone(busy));
}

TEST(WorkerPool, StopEndsAndReapsEveryWorkerAndRefusesLaterCalls) {
  WorkerPool pool(options(2));
  auto running = std::async(std::launch::async, [&] { return pool.call(sleep_op(30000, "sleep-uninterruptibly")); });
  ASSERT_GT(wait_busy(pool), 0);
  pool.call(op("pid"));  // the second worker, idle
  auto pids = pool.pids();
  ASSERT_EQ(pids.size(), 2u);
  pool.stop();
  EXPECT_ANY_THROW(running.get());
  for (pid_t pid : pids) EXPECT_TRUE(gone(pid)) << pid;
  EXPECT_THROW(pool.call(op("pid")), std::runtime_error);
}

// The pool's running workers once `count` run (waiting up to a few seconds); fewer when they
// never do.
std::vector<pid_t> wait_running(WorkerPool& pool, std::size_t count) {
  for (int i = 0; i < 500 && pool.pids().size() < count; ++i) std::this_thread::sleep_for(10ms);
  return pool.pids();
}

TEST(WorkerPool, WorkersStartedAheadServeTheCallsThatFollow) {
  WorkerPool pool(options(3));
  pool.start_workers(2);
  // Held for them as the call returns, however late its thread runs: a call made now waits for
  // one of them rather than starting a third.
  EXPECT_EQ(pool.workers_started(), 2u);
  const auto started = wait_running(pool, 2);
  ASSERT_EQ(started.size(), 2u) << "started without a call";
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(pool.pids().size(), 2u) << "no more than asked for";
  // Two calls at once take the two started workers; a third side by side starts the last.
  std::vector<std::future<Value>> calls;
  for (int i = 0; i < 3; ++i) calls.push_back(std::async(std::launch::async, [&] { return pool.call(sleep_op(200)); }));
  for (auto& c : calls) EXPECT_EQ(c.get(), Value("slept"));
  const auto after = pool.pids();
  EXPECT_EQ(after.size(), 3u);
  for (pid_t pid : started) EXPECT_NE(std::find(after.begin(), after.end(), pid), after.end()) << pid;
  pool.start_workers(10);  // all run already: nothing to do
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(pool.pids(), after);
}

TEST(WorkerPool, AStopWhileWorkersAreStartedAheadLeavesNoneRunning) {
  for (int round = 0; round < 5; ++round) {
    WorkerPool pool(options(4));
    pool.start_workers(4);
    // Stopped at once, or once some run: whatever was started by then ends with the pool.
    if (round % 2 == 1) wait_running(pool, 1 + static_cast<std::size_t>(round) / 2);
    const auto seen = pool.pids();
    pool.stop();
    EXPECT_TRUE(pool.pids().empty()) << "round " << round;
    for (pid_t pid : seen) EXPECT_TRUE(gone(pid)) << "round " << round << ": " << pid;
    int status = 0;
    EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1) << "round " << round << ": a child of the pool outlived it";
    pool.start_workers(4);
    std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(pool.pids().empty()) << "round " << round << ": nothing starts after the stop";
  }
}

// A field of /proc/PID/stat after the command name: 1 is the parent's pid.
long long stat_field(pid_t pid, int index) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  for (int i = 0; i <= index && fields >> field; ++i) {
  }
  return std::atoll(field.c_str());
}

std::string command_line(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::replace(text.begin(), text.end(), '\0', ' ');
  return text;
}

long long warmed_by(WorkerPool& pool) { return pool.call(op("warmed-by")).as_int(); }

TEST(WarmParent, WorkersAreForkedFromItAsThePoolsOwnChildrenNamedWorkers) {
  if (!kForksFromWarmParent) GTEST_SKIP() << "a sanitizer build forks no warm parent";
  WorkerPool pool(options(2));
  const auto parent = pool.warm_parent_pid();
  ASSERT_TRUE(parent) << "started with the pool";
  auto held = std::async(std::launch::async, [&] { return pool.call(sleep_op(300)); });
  ASSERT_GT(wait_busy(pool), 0);
  const pid_t second = worker_pid(pool);
  held.get();
  EXPECT_EQ(pool.pids().size(), 2u);
  for (pid_t worker : pool.pids()) {
    EXPECT_NE(worker, *parent);
    EXPECT_EQ(stat_field(worker, 1), ::getpid()) << "waited for and reaped by the pool, as a program it started";
    EXPECT_NE(command_line(worker).find(std::string(" ") + kWorkerModeWord + " "), std::string::npos)
        << command_line(worker);
  }
  EXPECT_NE(command_line(*parent).find(std::string(" ") + kWarmParentModeWord + " "), std::string::npos);
  EXPECT_EQ(warmed_by(pool), *parent) << "the worker began as a copy of the warm parent";
  const auto pids = pool.pids();
  EXPECT_NE(std::find(pids.begin(), pids.end(), second), pids.end());
}

TEST(WarmParent, WithoutItWorkersAreStartedAsPrograms) {
  PoolOptions o = options();
  o.fork_from_warm_parent = false;
  WorkerPool pool(o);
  EXPECT_FALSE(pool.warm_parent_pid());
  EXPECT_EQ(warmed_by(pool), 0);
  EXPECT_EQ(stat_field(worker_pid(pool), 1), ::getpid());
}

// A crashed worker is replaced by another copy of the warm parent; a warm parent that is gone
// is started again for the next worker, while the workers it forked serve on.
TEST(WarmParent, ACrashedWorkerOrParentIsReplacedAndCallsGoOn) {
  if (!kForksFromWarmParent) GTEST_SKIP() << "a sanitizer build forks no warm parent";
  PoolOptions o = options();
  o.time_limit = 5s;
  WorkerPool pool(o);
  const pid_t first = worker_pid(pool);
  const pid_t parent = *pool.warm_parent_pid();
  EXPECT_THROW(pool.call(op("crash")), WorkerFailed);
  EXPECT_TRUE(gone(first));
  const pid_t second = worker_pid(pool);
  EXPECT_NE(second, first);
  EXPECT_EQ(warmed_by(pool), parent);
  ::kill(parent, SIGKILL);
  EXPECT_EQ(worker_pid(pool), second) << "its workers do not depend on it";
  EXPECT_THROW(pool.call(op("crash")), WorkerFailed);
  const long long third_parent = warmed_by(pool);
  EXPECT_NE(third_parent, 0) << "forked again";
  EXPECT_NE(third_parent, parent);
  EXPECT_EQ(pool.warm_parent_pid(), static_cast<pid_t>(third_parent));
  EXPECT_TRUE(gone(parent)) << "the dead parent is reaped";
  EXPECT_EQ(stat_field(worker_pid(pool), 1), ::getpid());
}

// A call must not fail for what it did not make. Under a ceiling of 512 MiB: a worker forked from
// a parent that holds 320 MB has no room for a call that takes 250; workers forked from one that
// holds 500 MB die as they start; a worker that holds 320 MB its earlier calls left has no room
// either. Each call goes once more to a worker started fresh, which answers it; a parent whose
// fork lost its first call is replaced by a cold one, whose workers serve such calls at once.
// (Every call after the parent's growth failed, the 250 MB one as out of memory, those after it
// with crashes, and the parent went on forking workers that died.)
TEST(WarmParent, ACallLostToStateItDidNotMakeIsServedFreshAndSuchAParentReplaced) {
  if (!kAddressSpaceLimitWorks) GTEST_SKIP() << "no warm parent and no address-space ceiling under sanitizers";
  const auto mb = [](const char* name, long long n) { return op(name, {{Value::keyword("mb"), Value(n)}}); };
  // The megabytes of address space a process has now.
  const auto address_space_mb = [](pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("VmSize:", 0) == 0) return std::stoll(line.substr(7)) / 1024;
    return 0LL;
  };
  struct Case {
    const char* name;
    bool parent_holds;  // else the worker's own earlier call holds it
    long long held;     // megabytes; 0: all but six megabytes of the parent's address space
    Value call;
    Value answer;
  };
  const std::vector<Case> cases = {
      {"a parent too large for the call", true, 320, mb("allocate", 250), Value(250)},
      {"a parent whose workers die as they start", true, 0, op("pid"), Value()},
      {"a worker too large for the call", false, 320, mb("allocate", 250), Value(250)},
  };
  for (const auto& c : cases) {
    PoolOptions o = options();
    o.memory_limit_bytes = std::size_t{512} << 20;
    o.fork_from_warm_parent = c.parent_holds;
    WorkerPool pool(o);
    const std::optional<pid_t> parent = pool.warm_parent_pid();
    if (c.parent_holds && c.held) {
      ASSERT_TRUE(parent) << c.name;
      ASSERT_TRUE(pool.warm_up(mb("hold", c.held))) << c.name;
      pool.wait_for_warm_ups();
    } else if (c.parent_holds) {
      ASSERT_TRUE(parent) << c.name;
      // Six megabytes of address space left, once the parent's allocator has set itself up with
      // a first call: too little for a forked worker to start the thread that reads its requests.
      ASSERT_TRUE(pool.warm_up(mb("reserve", 1))) << c.name;
      pool.wait_for_warm_ups();
      ASSERT_TRUE(pool.warm_up(mb("reserve", 512 - 6 - address_space_mb(*parent)))) << c.name;
      pool.wait_for_warm_ups();
      ASSERT_EQ(pool.warm_parent_pid(), parent) << c.name << ": the parent holds it";
    } else {
      EXPECT_EQ(pool.call(mb("hold", c.held)), Value(c.held)) << c.name;
    }
    const Value answer = pool.call(c.call);
    if (c.answer != Value()) EXPECT_EQ(answer, c.answer) << c.name;
    EXPECT_EQ(warmed_by(pool), 0) << c.name << ": served by a worker started as a program";
    if (!c.parent_holds) continue;
    // The fresh worker crashes: the next comes from the parent started in the first one's place.
    EXPECT_THROW(pool.call(op("crash")), WorkerFailed) << c.name;
    const long long cold = warmed_by(pool);
    EXPECT_NE(cold, 0) << c.name << ": forked again";
    EXPECT_NE(cold, *parent) << c.name;
    EXPECT_TRUE(gone(*parent)) << c.name << ": the grown parent is ended and reaped";
    EXPECT_EQ(pool.call(mb("allocate", 250)), Value(250)) << c.name << ": the cold parent's fork has the room";
    EXPECT_EQ(warmed_by(pool), cold) << c.name << ": at once";
  }
}

// A call past the ceiling in a fresh worker as well fails as out of memory, once it has been
// tried there: the worker that held earlier calls' state does not decide it.
TEST(WorkerPool, ACallPastTheCeilingEvenFreshFailsAsOutOfMemory) {
  PoolOptions o = options();
  o.memory_limit_bytes = std::size_t{512} << 20;
  WorkerPool pool(o);
  const pid_t before = worker_pid(pool);
  try {
    pool.call(op("allocate", {{Value::keyword("mb"), Value(2048)}}));
    ADD_FAILURE() << "answered";
  } catch (const WorkerFailed& e) {
    EXPECT_TRUE(e.out_of_memory()) << e.what();
    EXPECT_NE(std::string(e.what()).find("went past its ceiling of 512 MiB"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(gone(before));
  EXPECT_EQ(pool.call(op("echo", {{Value::keyword("value"), Value(3)}})), Value(3));
}

// Workers started together are forked from the warm parent in one go, as the pool's own
// children; with the parent lost meanwhile, the calls that follow start theirs again and are
// served, and no worker of the lost parent is left holding a slot's pipes.
TEST(WarmParent, WorkersStartedTogetherAreItsForksAndALostParentLosesNoCall) {
  if (!kForksFromWarmParent) GTEST_SKIP() << "a sanitizer build forks no warm parent";
  for (const bool lost : {false, true}) {
    WorkerPool pool(options(4));
    const auto parent = pool.warm_parent_pid();
    ASSERT_TRUE(parent);
    if (lost) {
      ::kill(*parent, SIGKILL);
      std::this_thread::sleep_for(50ms);  // ended (a child of the pool, it waits to be reaped)
    }
    pool.start_workers(4);
    const auto started = wait_running(pool, lost ? 0 : 4);
    if (!lost) {
      ASSERT_EQ(started.size(), 4u);
      for (pid_t pid : started) EXPECT_EQ(stat_field(pid, 1), ::getpid()) << pid;
    }
    std::vector<std::future<Value>> calls;
    for (int i = 0; i < 4; ++i)
      calls.push_back(std::async(std::launch::async, [&] {
        return pool.call(op("sleep", {{Value::keyword("ms"), Value(200)}, {Value::keyword("then"), op("warmed-by")}}));
      }));
    std::set<long long> parents;
    for (auto& c : calls) {
      const Value answer = c.get();
      ASSERT_EQ(answer.kind(), Value::Kind::integer) << (lost ? "lost" : "kept");
      parents.insert(answer.as_int());
    }
    EXPECT_EQ(pool.pids().size(), 4u) << (lost ? "lost" : "kept");
    if (!lost) { EXPECT_EQ(parents, (std::set<long long>{*parent})) << "all four forked from it"; }
    if (lost) { EXPECT_EQ(parents.count(*parent), 0u) << "none from the lost parent"; }
  }
}

// Workers started together come up from the warm parent side by side, some forked by the
// workers forked before them: however many, each is the pool's own child, named a worker and
// warm from the parent, and holds its own two pipes and no other descriptor (a worker holding
// another's pipe would keep that one's calls open past its end); calls side by side each get
// their own answer, and a stop leaves no child behind.
TEST(WarmParent, WorkersStartedTogetherEachHoldOnlyTheirOwnPipes) {
  if (!kForksFromWarmParent) GTEST_SKIP() << "a sanitizer build forks no warm parent";
  // A program started from here holds the descriptors this process holds open across a start.
  std::set<long long> own = {0, 1, 2, 3, 4};
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    const int fd = std::stoi(entry.path().filename().string());
    const int flags = ::fcntl(fd, F_GETFD);
    if (fd > 4 && flags >= 0 && (flags & FD_CLOEXEC) == 0) own.insert(fd);
  }
  for (const std::size_t count : {2u, 3u, 5u, 8u}) {
    WorkerPool pool(options(count));
    const auto parent = pool.warm_parent_pid();
    ASSERT_TRUE(parent);
    pool.start_workers(count);
    const auto started = wait_running(pool, count);
    ASSERT_EQ(started.size(), count);
    for (pid_t pid : started) EXPECT_EQ(stat_field(pid, 1), ::getpid()) << count << " workers: " << pid;
    const auto side_by_side = [&](const std::function<Value(std::size_t)>& then) {
      std::vector<std::future<Value>> calls;
      for (std::size_t i = 0; i < count; ++i)
        calls.push_back(std::async(std::launch::async, [&, i] {
          return pool.call(op("sleep", {{Value::keyword("ms"), Value(300)}, {Value::keyword("then"), then(i)}}));
        }));
      std::vector<Value> answers;
      for (auto& c : calls) answers.push_back(c.get());
      return answers;
    };
    const std::vector<Value> echoed = side_by_side([](std::size_t i) {
      return op("echo", {{Value::keyword("value"), Value(static_cast<long long>(i))}});
    });
    for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(echoed[i], Value(static_cast<long long>(i))) << "its own answer";
    // A fork names itself a worker once it runs, which may be after the pool has listed it; every
    // worker has run by the time each has answered one of the calls side by side.
    for (pid_t pid : started)
      EXPECT_NE(command_line(pid).find(std::string(" ") + kWorkerModeWord + " "), std::string::npos) << pid;
    for (const Value& fds : side_by_side([](std::size_t) { return op("fds"); })) {
      std::set<long long> held;
      for (const Value& fd : fds.items()) held.insert(fd.as_int());
      EXPECT_EQ(held, own) << count << " workers: the standard streams, its own two pipes and what this process hands on";
    }
    std::set<long long> parents;
    for (const Value& by : side_by_side([](std::size_t) { return op("warmed-by"); })) parents.insert(by.as_int());
    EXPECT_EQ(parents, (std::set<long long>{*parent}));
    // Calls side by side spread over every worker, as each round above did.
    std::set<long long> served;
    for (const Value& pid : side_by_side([](std::size_t) { return op("pid"); })) served.insert(pid.as_int());
    EXPECT_EQ(served, std::set<long long>(started.begin(), started.end()));
    EXPECT_EQ(pool.pids(), started) << "no worker was replaced";
    pool.stop();
    for (pid_t pid : started) EXPECT_TRUE(gone(pid)) << pid;
    int status = 0;
    EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1) << count << " workers: a child of the pool outlived it";
  }
}

// Calls already waiting when workers started together come up are handed each worker as it is
// forked: every call is answered, each by a worker of its own, every worker the parent's fork,
// and no slot is left held once the calls are done (the next calls find the same workers).
TEST(WarmParent, CallsWaitingForWorkersStartedTogetherTakeEachAsItComesUp) {
  if (!kForksFromWarmParent) GTEST_SKIP() << "a sanitizer build forks no warm parent";
  WorkerPool pool(options(4));
  const auto parent = pool.warm_parent_pid();
  ASSERT_TRUE(parent);
  pool.start_workers(4);
  std::vector<std::future<Value>> calls;
  for (int i = 0; i < 4; ++i)
    calls.push_back(std::async(std::launch::async, [&] {
      return pool.call(op("sleep", {{Value::keyword("ms"), Value(200)}, {Value::keyword("then"), op("pid")}}));
    }));
  std::set<long long> served;
  for (auto& c : calls) served.insert(c.get().as_int());
  EXPECT_EQ(served.size(), 4u) << "four calls side by side, each in a worker of its own";
  const auto running = pool.pids();
  EXPECT_EQ(std::set<long long>(running.begin(), running.end()), served);
  EXPECT_TRUE(pool.busy_pids().empty());
  EXPECT_EQ(warmed_by(pool), *parent);
  std::set<long long> again;
  for (int i = 0; i < 4; ++i) again.insert(pool.call(op("pid")).as_int());
  for (long long pid : again) EXPECT_TRUE(served.count(pid)) << pid << " is none of the first workers";
}

Value remember(const char* what) { return op("remember", {{Value::keyword("value"), Value(what)}}); }

// A warm-up call is served by the warm parent itself: what it leaves there, every worker forked
// after it starts with; a worker forked before it does not see it, and the warm-up's answer
// reaches no caller.
TEST(WarmParent, WorkersForkedAfterAWarmUpStartWithWhatItLeft) {
  if (!kForksFromWarmParent) GTEST_SKIP() << "a sanitizer build forks no warm parent";
  WorkerPool pool(options(2));
  // The first worker is forked before any warm-up, and reads what it holds once they are in.
  auto first = std::async(std::launch::async, [&] {
    return pool.call(op("sleep", {{Value::keyword("ms"), Value(400)}, {Value::keyword("then"), op("remembered")}}));
  });
  ASSERT_GT(wait_busy(pool), 0);
  ASSERT_TRUE(pool.warm_up(remember("java grammars")));
  ASSERT_TRUE(pool.warm_up(remember("ruby grammars")));
  pool.wait_for_warm_ups();
  // The second worker is forked now, after both.
  EXPECT_EQ(pool.call(op("remembered")), Value::vector({Value("java grammars"), Value("ruby grammars")}));
  EXPECT_EQ(first.get(), Value::vector({})) << "a worker forked before the warm-ups";
  EXPECT_EQ(pool.pids().size(), 2u);
}

// A warm-up whose review ran threads of its own (a large file's measures side by side) leaves a
// parent that still forks: the threads have ended, though the system may list them a moment
// after they were joined.
TEST(WarmParent, AWarmUpThatRanThreadsStillHasItsWorkersForked) {
  if (!kForksFromWarmParent) GTEST_SKIP() << "a sanitizer build forks no warm parent";
  for (int round = 0; round < 5; ++round) {
    WorkerPool pool(options(1));
    const auto parent = pool.warm_parent_pid();
    ASSERT_TRUE(parent);
    ASSERT_TRUE(pool.warm_up(op("threads", {{Value::keyword("count"), Value(8)}})));
    pool.wait_for_warm_ups();
    EXPECT_EQ(warmed_by(pool), *parent) << "round " << round;
  }
}

// A warm-up that crashes the warm parent, or runs past its bound, costs the warm state only:
// the next worker comes from a cold parent started again, and its call is answered.
TEST(WarmParent, AWarmUpThatCrashesOrRunsAwayLeavesAColdParent) {
  if (!kForksFromWarmParent) GTEST_SKIP() << "a sanitizer build forks no warm parent";
  struct Case {
    const char* name;
    Value warm_up;
  };
  const std::vector<Case> cases = {
      {"crash", op("crash")},
      {"runaway", sleep_op(60000, "sleep-uninterruptibly")},
  };
  for (const auto& c : cases) {
    WorkerPool pool(options());
    const pid_t parent = *pool.warm_parent_pid();
    ASSERT_TRUE(pool.warm_up(remember("before"))) << c.name;
    ASSERT_TRUE(pool.warm_up(c.warm_up)) << c.name;
    pool.wait_for_warm_ups();
    EXPECT_EQ(pool.call(op("remembered")), Value::vector({})) << c.name << ": forked from a cold parent";
    EXPECT_TRUE(gone(parent)) << c.name;
    const auto now = pool.warm_parent_pid();
    ASSERT_TRUE(now) << c.name;
    EXPECT_EQ(warmed_by(pool), *now) << c.name;
  }
}

// A worker asked for behind a runaway warm-up finds the parent lost after it was sent the
// request: it is forked, on pipes of its own, by the parent started again, and its call is
// answered (the lost parent's ends, which a worker of its own might hold, are not used again).
TEST(WarmParent, AWorkerAskedForBehindARunawayWarmUpComesFromTheParentStartedAgain) {
  if (!kForksFromWarmParent) GTEST_SKIP() << "a sanitizer build forks no warm parent";
  WorkerPool pool(options());
  const pid_t parent = *pool.warm_parent_pid();
  vx_test::TempDir dir("vx-warm-up");
  const std::string begun = (dir.path() / "begun").string();
  ASSERT_TRUE(pool.warm_up(
      op("mark", {{Value::keyword("mark"), Value(begun)}, {Value::keyword("then"), sleep_op(60000, "sleep-uninterruptibly")}})));
  for (int i = 0; i < 500 && !std::filesystem::exists(begun); ++i) std::this_thread::sleep_for(10ms);
  ASSERT_TRUE(std::filesystem::exists(begun)) << "the warm-up is under way";
  EXPECT_EQ(pool.call(op("remembered")), Value::vector({}));
  EXPECT_TRUE(gone(parent));
  const auto now = pool.warm_parent_pid();
  ASSERT_TRUE(now);
  EXPECT_NE(*now, parent);
  EXPECT_EQ(warmed_by(pool), *now);
  EXPECT_EQ(pool.pids().size(), 1u);
}

// A request that fails in the warm-up is no failure of anyone's: the parent goes on, warm with
// what came before it.
TEST(WarmParent, AWarmUpThatFailsKeepsTheParentAndItsWarmth) {
  if (!kForksFromWarmParent) GTEST_SKIP() << "a sanitizer build forks no warm parent";
  WorkerPool pool(options());
  const pid_t parent = *pool.warm_parent_pid();
  ASSERT_TRUE(pool.warm_up(remember("kept")));
  ASSERT_TRUE(pool.warm_up(op("fail")));
  pool.wait_for_warm_ups();
  EXPECT_EQ(pool.call(op("remembered")), Value::vector({Value("kept")}));
  EXPECT_EQ(pool.warm_parent_pid(), parent);
}

// Hands the pool a warm-up that remembers "under way" after 300 ms, and waits until the parent
// has begun it.
bool slow_warm_up_under_way(WorkerPool& pool) {
  vx_test::TempDir dir("vx-warm-up");
  const std::string begun = (dir.path() / "begun").string();
  const Value slow = op("sleep", {{Value::keyword("ms"), Value(300)}, {Value::keyword("then"), remember("under way")}});
  if (!pool.warm_up(op("mark", {{Value::keyword("mark"), Value(begun)}, {Value::keyword("then"), slow}}))) return false;
  for (int i = 0; i < 500 && !std::filesystem::exists(begun); ++i) std::this_thread::sleep_for(10ms);
  return std::filesystem::exists(begun);
}

// A worker asked for while a warm-up is served waits for it, and the warm-ups still queued
// behind it are dropped: they would only hold the workers back.
TEST(WarmParent, AForkWaitsForTheWarmUpUnderWayAndDropsThoseQueued) {
  if (!kForksFromWarmParent) GTEST_SKIP() << "a sanitizer build forks no warm parent";
  WorkerPool pool(options());
  ASSERT_TRUE(slow_warm_up_under_way(pool));
  ASSERT_TRUE(pool.warm_up(remember("queued")));
  EXPECT_EQ(pool.call(op("remembered")), Value::vector({Value("under way")}));
  pool.wait_for_warm_ups();
  // The parent forks on, as warm as the warm-up it served left it.
  EXPECT_THROW(pool.call(op("crash")), WorkerFailed);
  EXPECT_EQ(pool.call(op("remembered")), Value::vector({Value("under way")}));
}

// A warm-up handed over before the forks asked for after it is served even once they wait, and
// they start with what it left: the warm-up a batch sends for the workers it is about to start.
// One handed over in the default order behind it is still dropped for them.
TEST(WarmParent, AWarmUpHandedOverBeforeLaterForksIsServedBeforeThem) {
  if (!kForksFromWarmParent) GTEST_SKIP() << "a sanitizer build forks no warm parent";
  WorkerPool pool(options(2));
  ASSERT_TRUE(slow_warm_up_under_way(pool));
  ASSERT_TRUE(pool.warm_up(remember("for the batch"), WarmUpOrder::before_later_forks));
  ASSERT_TRUE(pool.warm_up(remember("dropped")));
  pool.start_workers(2);
  const std::vector<Value> expected = {Value("under way"), Value("for the batch")};
  EXPECT_EQ(pool.call(op("remembered")), Value::vector(expected));
  pool.wait_for_warm_ups();
  EXPECT_EQ(wait_running(pool, 2).size(), 2u) << "the second fork may come up after the first call's answer";
  for (int i = 0; i < 2; ++i) EXPECT_EQ(pool.call(op("remembered")), Value::vector(expected)) << "every worker";
}

TEST(WarmParent, WithoutItAWarmUpIsDeclined) {
  PoolOptions o = options();
  o.fork_from_warm_parent = false;
  WorkerPool pool(o);
  EXPECT_FALSE(pool.warm_up(remember("nowhere")));
  EXPECT_EQ(pool.call(op("remembered")), Value::vector({}));
}

TEST(WarmParent, StopEndsAndReapsIt) {
  if (!kForksFromWarmParent) GTEST_SKIP() << "a sanitizer build forks no warm parent";
  WorkerPool pool(options());
  worker_pid(pool);
  const pid_t parent = *pool.warm_parent_pid();
  const pid_t worker = pool.pids().front();
  pool.stop();
  EXPECT_TRUE(gone(parent));
  EXPECT_TRUE(gone(worker));
  EXPECT_FALSE(pool.warm_parent_pid());
}

TEST(WorkerPool, WorkerArgumentsAreRecognisedOnlyAfterTheModeWord) {
  const char* worker[] = {"vx-ide", kWorkerModeWord, "1024", "512", "x"};
  auto args = worker_arguments(5, worker);
  ASSERT_TRUE(args);
  EXPECT_EQ(args->memory_limit_bytes, 1024u);
  EXPECT_EQ(args->shed_resident_bytes, 512u);
  EXPECT_EQ(args->arguments, std::vector<std::string>{"x"});
  const char* unlimited[] = {"vx-ide", kWorkerModeWord, "-", "-"};
  EXPECT_FALSE(worker_arguments(4, unlimited)->memory_limit_bytes);
  EXPECT_FALSE(worker_arguments(4, unlimited)->shed_resident_bytes);
  const char* command[] = {"vx-ide", "review", "-", "-"};
  EXPECT_FALSE(worker_arguments(4, command));
  for (const char* bad : {"lots", "-1", ""}) {
    const char* bad_limit[] = {"vx-ide", kWorkerModeWord, bad, "-"};
    EXPECT_FALSE(worker_arguments(4, bad_limit)) << bad;
    const char* bad_shed[] = {"vx-ide", kWorkerModeWord, "-", bad};
    EXPECT_FALSE(worker_arguments(4, bad_shed)) << bad;
  }
  const char* short_line[] = {"vx-ide", kWorkerModeWord, "-"};
  EXPECT_FALSE(worker_arguments(3, short_line));
  EXPECT_FALSE(worker_arguments(4, worker)->warm_parent);
  const char* parent[] = {"vx-ide", kWarmParentModeWord, "1024", "-", "x"};
  ASSERT_TRUE(worker_arguments(5, parent));
  EXPECT_TRUE(worker_arguments(5, parent)->warm_parent);
  EXPECT_EQ(worker_arguments(5, parent)->memory_limit_bytes, 1024u);
  EXPECT_EQ(worker_arguments(5, parent)->arguments, std::vector<std::string>{"x"});
}

TEST(WorkerFrames, ATruncatedOrOversizedFrameIsRefused) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  write_frame(fds[1], Value("hello"));
  EXPECT_EQ(read_frame(fds[0]), Value("hello"));
  const unsigned char huge[4] = {0xff, 0xff, 0xff, 0xff};
  ASSERT_EQ(::write(fds[1], huge, 4), 4);
  EXPECT_THROW(read_frame(fds[0]), serialisation::DecodeError);
  const unsigned char short_frame[6] = {0, 0, 0, 9, 'N', 'P'};
  ASSERT_EQ(::write(fds[1], short_frame, 6), 6);
  ::close(fds[1]);
  EXPECT_THROW(read_frame(fds[0]), serialisation::DecodeError);
  EXPECT_EQ(read_frame(fds[0]), std::nullopt) << "a clean end of stream";
  ::close(fds[0]);
}

}  // namespace
