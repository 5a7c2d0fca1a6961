// A worker program for the worker-pool tests: the analysis worker's and the change review's own
// request handlers, plus requests that misbehave on purpose ({:op "crash"}, {:op "sleep" :ms n}, ...).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include "hotspots_lumora/languages/prediction/prediction_cache.hpp"
#include "veltarion/devtools/commands/delta.hpp"
#include "veltarion/devtools/ide/workspace/analysis_workers.hpp"
#include "veltarion/util/cancellation.hpp"
#include "veltarion/util/workers.hpp"

namespace {

using veltarion::util::Value;

Value handle(const Value& request);

// Started with --answer-unsent-entry: analysis answers name an upstream entry never sent.
bool answer_unsent_entry = false;
// Started with --answer-entries-that-do-not-thaw: analysis answers carry a review that reads
// and entries that do not.
bool answer_entries_that_do_not_thaw = false;

// The process whose warm-up ran before this worker was forked from it (0: none ran, the worker
// was started as a program).
long long warmed_by = 0;

// What calls asked this process to remember.
std::vector<Value> remembered;

// Blocks of a megabyte the worker holds for later calls and sheds past its bound, oldest first.
std::deque<std::vector<char>> cached;

bool shed_one() {
  if (cached.empty()) return false;
  // Sixteen blocks at a time, as a grammar's caches go together.
  for (int i = 0; i < 16 && !cached.empty(); ++i) cached.pop_front();
  return true;
}

const Value* field(const Value& request, const char* name) { return request.get(Value::keyword(name)); }

Value handle(const Value& request) {
  const Value* op = field(request, "op");
  if (!op && field(request, "new")) {
    // A change-review scoring request; a new side named Crash.java ends the worker.
    const Value& side = *field(request, "new");
    if (side.kind() == Value::Kind::vector && side.items()[0].as_string().ends_with("Crash.java")) std::abort();
    return veltarion::devtools::commands::delta::handle_score_request(request);
  }
  if (!op) {
    // An analysis request; a file named Slow.java takes its time first, so tests can act on
    // a worker in the middle of a review.
    const Value* path = field(request, "rel-path");
    if (path && path->kind() == Value::Kind::string && path->as_string().ends_with("Slow.java"))
      veltarion::util::sleep_for(std::chrono::seconds(30));
    if (path && path->kind() == Value::Kind::string && path->as_string().ends_with("Huge.java"))
      handle(Value::map({{Value::keyword("op"), Value("allocate")}, {Value::keyword("mb"), Value(2048)}}));
    // Bloated.java leaves the worker large, but answered.
    if (path && path->kind() == Value::Kind::string && path->as_string().ends_with("Bloated.java"))
      handle(Value::map({{Value::keyword("op"), Value("hold")}, {Value::keyword("mb"), Value(384)}}));
    Value answer = veltarion::devtools::ide::workspace::analysis_workers::handle_request(request);
    if (!answer_unsent_entry && !answer_entries_that_do_not_thaw) return answer;
    std::vector<std::pair<Value, Value>> entries = answer.entries();
    for (auto& [k, v] : entries) {
      // Names an upstream entry far beyond what any request carries.
      if (answer_unsent_entry && k == Value::keyword("reused")) v = Value::vector({Value(999)});
      if (answer_entries_that_do_not_thaw && k == Value::keyword("used")) v = Value(std::string("not entries"));
    }
    return Value::map(std::move(entries));
  }
  const std::string& name = op->as_string();
  if (name == "echo") {
    // A stray print must not reach the answers.
    std::printf("noise on standard output\n");
    std::fflush(stdout);
    return *field(request, "value");
  }
  if (name == "pid") return Value(static_cast<long long>(::getpid()));
  if (name == "turn") {
    // Which call of this worker this is: the order the pool served its callers in.
    static long long served = 0;
    return Value(++served);
  }
  if (name == "warmed-by") return Value(warmed_by);
  // The descriptors this process holds open, but the one that lists them.
  if (name == "fds") {
    std::vector<Value> fds;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
      const long long fd = std::stoll(entry.path().filename().string());
      std::error_code ec;
      // The listing's own descriptor names the folder it lists.
      if (std::filesystem::read_symlink(entry.path(), ec).string().rfind("/proc/", 0) == 0 && fd > 4) continue;
      fds.emplace_back(fd);
    }
    return Value::vector(std::move(fds));
  }
  // What an earlier call left in this process ({:op "remember" :value v} keeps v): a worker
  // forked after a warm-up call starts with what that call left in its parent.
  if (name == "remember") {
    remembered.push_back(*field(request, "value"));
    return Value(static_cast<long long>(remembered.size()));
  }
  if (name == "remembered") return Value::vector(remembered);
  // Marks that it has begun (creates the file "mark" names), then runs "then".
  if (name == "mark") {
    std::fclose(std::fopen(field(request, "mark")->as_string().c_str(), "w"));
    return handle(*field(request, "then"));
  }
  // The grammars' prediction state this process holds as the call starts.
  if (name == "prediction-entries")
    return Value(static_cast<long long>(hotspots_lumora::languages::prediction_cache_totals().entries));
  // What the worker holds resident as the call starts, before it takes anything itself.
  if (name == "resident")
    return Value(static_cast<long long>(veltarion::util::workers::resident_bytes(::getpid())));
  // Runs "count" threads of its own to their end, as a review of a large file does, then "then".
  if (name == "threads") {
    std::vector<std::thread> threads;
    for (long long i = 0; i < field(request, "count")->as_int(); ++i) threads.emplace_back([] {});
    for (auto& t : threads) t.join();
    if (const Value* then = field(request, "then")) return handle(*then);
    return Value("joined");
  }
  // Waits until the file "file" names exists (at most "ms" milliseconds): a call held for as long
  // as a test needs, rather than for a time a loaded machine may outrun.
  if (name == "await") {
    const std::string file = field(request, "file")->as_string();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(field(request, "ms")->as_int());
    while (!std::filesystem::exists(file) && std::chrono::steady_clock::now() < until)
      veltarion::util::sleep_for(std::chrono::milliseconds(1));
    return Value(std::filesystem::exists(file));
  }
  if (name == "fail") throw std::runtime_error("the request failed");
  if (name == "crash") std::abort();
  if (name == "sleep") {
    veltarion::util::sleep_for(std::chrono::milliseconds(field(request, "ms")->as_int()));
    if (const Value* then = field(request, "then")) return handle(*then);
    return Value("slept");
  }
  if (name == "sleep-uninterruptibly") {
    ::usleep(static_cast<useconds_t>(field(request, "ms")->as_int() * 1000));
    return Value("slept");
  }
  if (name == "allocate-swallowing") {
    // Code that takes a failed allocation for an ordinary error and answers anyway.
    try {
      return handle(Value::map({{Value::keyword("op"), Value("allocate")}, {Value::keyword("mb"), *field(request, "mb")}}));
    } catch (...) {
      return Value("swallowed");
    }
  }
  if (name == "allocate" || name == "hold" || name == "cache") {
    // "hold" keeps what it took for the rest of the worker's life, as a leak would; "cache"
    // keeps it as a cache the worker sheds past its shedding bound, one block at a time.
    static std::vector<std::vector<char>> held;
    std::vector<std::vector<char>> blocks;
    for (long long i = 0; i < field(request, "mb")->as_int(); ++i) {
      blocks.emplace_back(1 << 20);
      std::memset(blocks.back().data(), 1, blocks.back().size());
    }
    const auto n = static_cast<long long>(blocks.size());
    if (name == "hold") std::move(blocks.begin(), blocks.end(), std::back_inserter(held));
    if (name == "cache") std::move(blocks.begin(), blocks.end(), std::back_inserter(cached));
    return Value(n);
  }
  if (name == "cached") return Value(static_cast<long long>(cached.size()));
  // Takes "mb" megabytes of address space and keeps them, touching none: a process whose size
  // counts against its ceiling to the megabyte, as one grown by what it keeps.
  if (name == "reserve") {
    const auto bytes = static_cast<std::size_t>(field(request, "mb")->as_int()) << 20;
    if (::mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0) == MAP_FAILED)
      throw std::bad_alloc();
    return Value("reserved");
  }
  // Takes "mb" megabytes in blocks of 256 KB, writes a byte to each page, frees them: the page
  // faults that took on this thread.
  if (name == "touch-faults") {
    const auto faults = [] {
      rusage usage{};
      ::getrusage(RUSAGE_THREAD, &usage);
      return usage.ru_minflt;
    };
    const long before = faults();
    std::vector<std::unique_ptr<char[]>> blocks;
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    for (long long i = 0; i < field(request, "mb")->as_int() * 4; ++i) {
      blocks.emplace_back(new char[std::size_t{256} << 10]);
      for (std::size_t at = 0; at < (std::size_t{256} << 10); at += page) blocks.back()[at] = 1;
    }
    const long taken = faults() - before;
    return Value(static_cast<long long>(taken));
  }
  if (name == "when-queued") {
    // Waits until the parent has handed this worker its next call, marks that in the file
    // named "mark" when given, and runs "then" (or answers how many calls wait).
    for (int i = 0; i < 6000 && veltarion::util::workers::calls_waiting() == 0; ++i)
      veltarion::util::sleep_for(std::chrono::milliseconds(5));
    const auto waiting = static_cast<long long>(veltarion::util::workers::calls_waiting());
    if (const Value* mark = field(request, "mark")) std::fclose(std::fopen(mark->as_string().c_str(), "w"));
    if (const Value* then = field(request, "then")) return handle(*then);
    return Value(waiting);
  }
  throw std::runtime_error("unknown op " + name);
}

}  // namespace

int main(int argc, char** argv) {
  auto worker = veltarion::util::workers::worker_arguments(argc, argv);
  if (!worker) return 2;
  auto idle = veltarion::util::workers::Idle::flush_thread_cache_after_a_while;
  for (const auto& word : worker->arguments) {
    answer_unsent_entry = answer_unsent_entry || word == "--answer-unsent-entry";
    answer_entries_that_do_not_thaw = answer_entries_that_do_not_thaw || word == "--answer-entries-that-do-not-thaw";
    if (word == "--return-free-memory-at-once") idle = veltarion::util::workers::Idle::return_free_memory_at_once;
  }
  std::optional<veltarion::util::workers::Shedding> shedding;
  if (worker->shed_resident_bytes) shedding = veltarion::util::workers::Shedding{*worker->shed_resident_bytes, shed_one, {}};
  const std::function<void()> round_ends =
      veltarion::devtools::ide::workspace::analysis_workers::keep_prediction_snapshots(worker->arguments);
  veltarion::util::workers::serve(handle, worker->memory_limit_bytes, std::move(shedding), idle,
                                  [] { warmed_by = ::getpid(); }, round_ends);
}
