// The editor server end to end in this process: one "vx-ide/reviewFiles" over a folder of
// source files, timed until every file has its review notification, in a warm server. Figures: files and lines
// per second with one workspace worker, eight, and one per processor (each worker an analysis
// process: this program started in its worker mode), the resident size of the server and of
// its analysis processes, and how much of the run the analysis processes had work
// ("workers-fed-%": on a machine busy with other programs, scaling is bounded by the
// processors left, not by the server). The "split-" figures say where a round's time went,
// in milliseconds a round: the server's own work per file on its queue threads, its writer,
// the readers of the messages, and the analysis processes busy, ready for a processor held
// by another program, or idle; the busiest and least busy process and the round's tail.
//
// The folder is VX_BENCH_SERVER_CORPUS (a git working tree; every file of a language the
// reviews handle) when set, else a generated git repository of Java files. Files are touched
// before each run so no whole review comes from a cache. Each row times three runs (more with
// VX_BENCH_SERVER_ITERATIONS).
//
// Memory: "peak-MB" is the highest sum of the resident sizes of the server and its analysis
// processes, sampled every 20 ms through the runs (the processes found once a second); BM_ServerMemoryOverRounds runs ten rounds
// of edits (VX_BENCH_SERVER_ROUNDS) with eight workers and gives the sum after the first round
// ("steady-MB"), after the last ("last-MB", so "growth-MB" between them; the "-PSS-" figures
// count shared pages once; "last-anon-MB", "last-file-MB" and "last-server-MB" split the last
// sum into the processes' heaps, the pages of files they map, and the server's part; the
// "settled-" figures are taken 1.5 s after the last round, once the allocators have given back
// the pages the round freed, the "first-settled-" ones likewise after the first round, so
// "settled-growth-MB" is what the held memory grew by over the rounds; "round-NN-" give each
// round's sum right after it), the peak, the
// server's own cache sizes and how many analysis processes were seen in all ("processes":
// more than eight when some were replaced for their size). BM_ReviewPeakPerInputByte reviews one
// large file as an analysis process does (the function scan, then every measure and the score),
// the folder's files of one language one after another up to VX_BENCH_REVIEW_BYTES (4,000,000,
// under the review's 4 MiB cap; the generated Java files when no folder is given), in a process
// of its own: "peak-B/input-B" is how far the process's peak resident size rose over the review,
// per byte of the file, and "review-ms/input-MB" its time per megabyte (the _quarter rows review a
// quarter of the size, so the two show a time that grows faster than the text).

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "file_review.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "rpcwire/framing.hpp"
#include "veltarion/devtools/commands/ide_server.hpp"
#include "veltarion/devtools/ide/workspace/analysis_workers.hpp"
#include "veltarion/devtools/ide/workspace/review.hpp"
#include "veltarion/util/processes.hpp"
#include "veltarion/util/value_bytes.hpp"
#include "veltarion/util/workers.hpp"

namespace {

namespace fs = std::filesystem;
using rpcwire::Json;
using veltarion::devtools::commands::ide_server::run_server;
using veltarion::devtools::commands::ide_server::ServerOptions;

constexpr int kGeneratedFiles = 120;

std::string java_file(int n) {
  std::ostringstream out;
  out << "package bench;\n\npublic class Generated" << n << " {\n";
  for (int m = 0; m < 12; ++m) {
    out << "  public int method" << m << "(int a, int b) {\n"
        << "    int total = 0;\n"
        << "    for (int i = 0; i < a; i++) {\n"
        << "      if (i % 3 == " << (m % 3) << " && b > i) {\n"
        << "        total += i * b;\n"
        << "      } else if (b < 0) {\n"
        << "        total -= a;\n"
        << "      }\n"
        << "    }\n"
        << "    return total;\n"
        << "  }\n";
  }
  out << "}\n";
  return out.str();
}

void git(const fs::path& repo, std::vector<std::string> args) {
  veltarion::util::processes::ShOptions options;
  options.dir = repo;
  options.env = {{"GIT_CONFIG_NOSYSTEM", "1"}};
  args.insert(args.begin(), {"git", "-c", "user.name=bench", "-c", "user.email=bench@example.invalid"});
  auto result = veltarion::util::processes::safe_sh(options, args);
  if (result.exit != 0) throw std::runtime_error("git failed: " + result.err);
}

struct Corpus {
  fs::path root;
  std::vector<std::string> files;  // repository-relative
  long long lines = 0;
  bool generated = false;
};

// Removes the generated repository when the program ends.
struct RemoveOnExit {
  fs::path path;
  ~RemoveOnExit() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

const Corpus& corpus() {
  static const Corpus c = [] {
    Corpus out;
    if (const char* given = std::getenv("VX_BENCH_SERVER_CORPUS"); given != nullptr && *given != '\0') {
      out.root = fs::canonical(given);
    } else {
      out.root = fs::temp_directory_path() / ("vx-server-bench-" + std::to_string(::getpid()));
      out.generated = true;
      fs::create_directories(out.root / "src");
      for (int n = 0; n < kGeneratedFiles; ++n)
        std::ofstream(out.root / "src" / ("Generated" + std::to_string(n) + ".java")) << java_file(n);
      git(out.root, {"init", "-q", "-b", "main"});
      git(out.root, {"add", "."});
      git(out.root, {"commit", "-q", "-m", "corpus"});
    }
    for (const auto& entry : fs::recursive_directory_iterator(out.root)) {
      if (!entry.is_regular_file() || entry.path().string().find("/.git/") != std::string::npos) continue;
      const auto ext = entry.path().extension().string();
      if (out.generated && ext != ".java") continue;
      // The workspace answers nothing for a file no reviewer handles: such a file is no part
      // of the run. Every language a reviewer handles is, so a folder of any of them measures.
      const std::string rel = fs::relative(entry.path(), out.root).generic_string();
      if (!hotspots_lumora::languages::supports_file_type(rel)) continue;
      out.files.push_back(rel);
      std::ifstream in(entry.path());
      out.lines += std::count(std::istreambuf_iterator<char>(in), {}, '\n');
    }
    return out;
  }();
  static const RemoveOnExit remover{c.generated ? c.root : fs::path()};
  return c;
}

// Appends an empty line to every file: new content, so nothing is answered from a cache, and
// valid in every language (a "//" comment is a syntax error in Erlang, Elixir or Python, and
// would send each file to the parsers' slow recovering pass).
void touch_all(const Corpus& c, int /*round*/) {
  for (const auto& rel : c.files) std::ofstream(c.root / rel, std::ios::app) << "\n";
}

class InProcessServer {
 public:
  explicit InProcessServer(std::size_t workers) {
    int to_server[2], from_server[2];
    if (::pipe2(to_server, O_CLOEXEC) != 0 || ::pipe2(from_server, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    input_ = std::make_unique<rpcwire::FramedInput>(from_server[0]);
    ServerOptions options;
    options.in = to_server[0];
    options.out = from_server[1];
    options.threads = static_cast<long long>(workers);
    running_ = run_server(std::move(options));
    out_ = to_server[1];
  }
  ~InProcessServer() {
    ::close(out_);
    running_.join.wait();
    running_.server.reset();
  }
  void send(const Json& message) { rpcwire::write_message(out_, message); }
  // The next message, kebab-case keys; nothing once the stream ends.
  std::optional<Json> next() {
    auto value = input_->channel()->take();
    if (!value) return std::nullopt;
    return value->message;
  }

 private:
  std::unique_ptr<rpcwire::FramedInput> input_;
  veltarion::devtools::commands::ide_server::RunningServer running_;
  int out_ = -1;
};

// Why the workspace cannot serve the run, or nothing when it can.
std::optional<std::string> workspace_problem(InProcessServer& server, const Corpus& c) {
  server.send(rpcwire::requests::request(1, "vx-ide/getWatchInventory", {{"repo-root", c.root.string()}}));
  while (auto m = server.next()) {
    if (m->value("id", Json()) != Json(1)) continue;
    const std::string message = m->value("error", Json::object()).value("message", "");
    if (message.find("not available") != std::string::npos) return message;
    return std::nullopt;
  }
  return "the server ended";
}

// Sends one "vx-ide/reviewFiles" of every file and waits until each has its review (or its
// failure, counted in `failed`); false when the server ended first. `finished`, when given,
// gets the instant each file was done, in order.
bool review_all(InProcessServer& server, const Corpus& c, const Json& files, long* failed = nullptr,
                std::vector<std::chrono::steady_clock::time_point>* finished = nullptr) {
  server.send(rpcwire::requests::notification(
      "vx-ide/reviewFiles", {{"repo-root", c.root.string()}, {"baseline-revision", "main"}, {"files", files}}));
  std::set<std::string> done;
  while (done.size() < c.files.size()) {
    auto m = server.next();
    if (!m) return false;
    const std::string method = m->value("method", "");
    if ((method == "vx-ide/fileReview" || method == "vx-ide/reviewFailed") &&
        done.insert(m->value("params", Json::object()).value("path", "")).second && finished)
      finished->push_back(std::chrono::steady_clock::now());
    if (method == "vx-ide/reviewFailed" && failed) ++*failed;
  }
  return true;
}

// Nanoseconds a thread spent on a processor and waiting for one, from a schedstat file.
std::pair<double, double> schedstat_ns(const fs::path& file) {
  std::ifstream in(file);
  double on_cpu = 0, waiting = 0;
  if (!(in >> on_cpu >> waiting)) return {0, 0};
  return {on_cpu, waiting};
}

// Where a round's time goes, from the processes' own accounts. The server's threads by their
// names: the work queue's (each file's serial work in the server: its request, the worker's
// answer, the cache, the delta, the notifications), the writer of the editor's messages, and
// the readers (this program's reading of those messages, as an editor would, and the server's
// reading of the requests). The analysis processes (all their threads): time on a processor,
// time ready but waiting for one (other programs of the machine), and the rest of the round,
// idle, with no file to review.
struct RoundAccount {
  double queue_ns = 0, writer_ns = 0, readers_ns = 0, server_other_ns = 0;
  std::map<pid_t, std::pair<double, double>> workers;  // on a processor, waiting for one
};

RoundAccount round_account(const std::vector<pid_t>& workers) {
  RoundAccount out;
  for (const auto& task : fs::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    const double ns = schedstat_ns(task.path() / "schedstat").first;
    if (name.starts_with("work-queue-")) out.queue_ns += ns;
    else if (name == "rpcwire-writer") out.writer_ns += ns;
    else if (name == "rpcwire-reader") out.readers_ns += ns;
    else out.server_other_ns += ns;
  }
  for (pid_t pid : workers) {
    std::error_code ec;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
      const auto [on_cpu, waiting] = schedstat_ns(task.path() / "schedstat");
      out.workers[pid].first += on_cpu;
      out.workers[pid].second += waiting;
    }
  }
  return out;
}

// The words a process was started with; nothing for a process gone meanwhile (a git command
// that ended, a worker replaced): reading the file of an exited process fails, and the stream
// buffer reports that by throwing, which would end the whole bench.
std::string command_line_of(pid_t pid) {
  try {
    std::ifstream cmdline("/proc/" + std::to_string(pid) + "/cmdline");
    return std::string((std::istreambuf_iterator<char>(cmdline)), {});
  } catch (const std::ios_base::failure&) {
    return {};
  }
}

// The analysis processes among this program's descendants (not the git commands it runs).
std::vector<pid_t> analysis_processes() {
  std::vector<pid_t> out;
  for (pid_t pid : veltarion::util::processes::descendants(::getpid())) {
    if (command_line_of(pid).find(veltarion::util::workers::kWorkerModeWord) != std::string::npos) out.push_back(pid);
  }
  return out;
}

// Nanoseconds the analysis processes (descendants of this one) spent running or waiting to run
// on a processor, from /proc/<pid>/schedstat.
double runnable_ns() {
  double sum = 0;
  for (pid_t pid : veltarion::util::processes::descendants(::getpid())) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
    double on_cpu = 0, waiting = 0;
    if (in >> on_cpu >> waiting) sum += on_cpu + waiting;
  }
  return sum;
}

// The memory of the server and its analysis processes from /proc/PID/smaps_rollup, in MB: the
// resident sum, the proportional sizes (pages the processes share, the program's own
// code mapped by every analysis process, count once in all, not once per process), and of the
// resident sum what is the processes' own heap and stacks, what are pages of files (the
// program's code and tables, shared or not), and what the server alone holds.
// jemalloc's control entry, when the program is linked with it.
extern "C" int mallctl(const char* name, void* oldp, std::size_t* oldlenp, void* newp, std::size_t newlen)
    __attribute__((weak));

// What this process's allocator has handed out and not had back, in MB (0 without jemalloc):
// beside the server's resident anonymous memory, what its heap really holds.
double server_allocated_mb() {
  if (mallctl == nullptr) return 0;
  std::uint64_t epoch = 1;
  std::size_t size = sizeof epoch;
  mallctl("epoch", &epoch, &size, &epoch, size);
  std::size_t allocated = 0;
  size = sizeof allocated;
  if (mallctl("stats.allocated", &allocated, &size, nullptr, 0) != 0) return 0;
  return static_cast<double>(allocated) / 1e6;
}

struct Rollup {
  double rss = 0, pss = 0, anonymous = 0, file = 0, server = 0;
};
Rollup all_rollup() {
  const auto add = [](pid_t pid, Rollup& into) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    double rss = 0;
    for (std::string line; std::getline(in, line);) {
      const auto kb = [&](const char* field) { return std::atof(line.c_str() + std::strlen(field)) / 1e3; };
      if (line.starts_with("Rss:")) rss = kb("Rss:");
      if (line.starts_with("Pss:")) into.pss += kb("Pss:");
      if (line.starts_with("Anonymous:")) into.anonymous += kb("Anonymous:");
    }
    into.rss += rss;
    return rss;
  };
  Rollup r;
  r.server = add(::getpid(), r);
  for (pid_t pid : veltarion::util::processes::descendants(::getpid())) add(pid, r);
  r.file = r.rss - r.anonymous;
  return r;
}

// This process's descendants, found by reading every process's stat on the machine (this
// kernel keeps no list of a task's children), so found again only now and then: each 20 ms
// scan of the ~300 processes of a shared machine took most of the server process's CPU and
// slowed the server it measures. Between scans only the processes known are read.
class KnownDescendants {
 public:
  // The descendants now; they are looked for again once a known one is gone (a worker
  // replaced) or after `rescan_every` calls.
  const std::vector<pid_t>& now(int rescan_every) {
    const bool one_gone = std::any_of(pids_.begin(), pids_.end(), [](pid_t pid) { return ::kill(pid, 0) != 0; });
    if (one_gone || calls_ % rescan_every == 0) {
      pids_ = veltarion::util::processes::descendants(::getpid());
      rescanned_ = true;
    } else {
      rescanned_ = false;
    }
    ++calls_;
    return pids_;
  }
  // Whether the last call looked for them again.
  bool rescanned() const { return rescanned_; }

 private:
  std::vector<pid_t> pids_;
  long calls_ = 0;
  bool rescanned_ = false;
};

// The highest sum of the resident sizes of this process and its descendants seen while it runs,
// every 20 ms; the descendants are looked for once a second (or once one is gone).
class PeakSampler {
 public:
  PeakSampler()
      : thread_([this](std::stop_token stop) {
          namespace workers = veltarion::util::workers;
          KnownDescendants descendants;
          while (!stop.stop_requested()) {
            const auto& pids = descendants.now(50);
            double now = workers::resident_bytes(::getpid()) / 1e6;
            for (pid_t pid : pids) now += workers::resident_bytes(pid) / 1e6;
            if (descendants.rescanned()) {
              std::lock_guard lock(mutex_);
              for (pid_t pid : pids) {
                // Analysis processes only, not the git commands the workspace runs.
                if (command_line_of(pid).find(workers::kWorkerModeWord) != std::string::npos) pids_.insert(pid);
              }
            }
            double seen = peak_.load();
            while (now > seen && !peak_.compare_exchange_weak(seen, now)) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
          }
        }) {}
  double peak() const { return peak_.load(); }
  std::size_t processes() const {
    std::lock_guard lock(mutex_);
    return pids_.size();
  }

 private:
  std::atomic<double> peak_{0};
  mutable std::mutex mutex_;
  std::set<pid_t> pids_;
  std::jthread thread_;
};

// A field of /proc/self/status ("VmRSS:", "VmHWM:"), in bytes.
std::size_t status_bytes(const std::string& field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.starts_with(field)) return static_cast<std::size_t>(std::atoll(line.c_str() + field.size())) * 1024;
  return 0;
}

// The folder's files of `extension`, by path, one after another up to `limit` bytes. A Java
// file keeps the first file's package and imports alone, so the text is one compilation unit.
std::string one_large_file(const Corpus& c, const std::string& extension, std::size_t limit) {
  std::vector<std::string> files;
  for (const auto& rel : c.files)
    if (fs::path(rel).extension() == extension) files.push_back(rel);
  std::sort(files.begin(), files.end());
  std::string out;
  for (bool added = true; added && !files.empty();) {
    added = false;
    for (const auto& rel : files) {
      std::ifstream in(c.root / rel, std::ios::binary);
      std::string part;
      for (std::string line; std::getline(in, line);) {
        if (extension == ".java" && !out.empty() && (line.starts_with("package ") || line.starts_with("import ")))
          continue;
        part += line;
        part += '\n';
      }
      if (out.size() + part.size() > limit) return out;
      out += part;
      added = added || !part.empty();
    }
  }
  return out;
}

// `prefix` stands before the folder's text and `suffix` after it (constructs that have made
// whole texts slow).
void BM_ReviewPeakPerInputByte(benchmark::State& state, const std::string& extension, std::size_t part,
                               const std::string& prefix = "", const std::string& suffix = "") {
  spdlog::set_level(spdlog::level::critical);
  std::size_t limit = 4'000'000;
  if (const char* given = std::getenv("VX_BENCH_REVIEW_BYTES"); given != nullptr && std::atoll(given) > 0)
    limit = static_cast<std::size_t>(std::atoll(given));
  limit /= part;
  const std::string folder_text = one_large_file(corpus(), extension, limit);
  const std::string text = folder_text.empty() ? folder_text : prefix + folder_text + suffix;
  if (text.empty()) {
    state.SkipWithError(("no " + extension + " files in the folder").c_str());
    return;
  }
  const std::string path = "Large" + extension;
  double rise = 0;
  double review_seconds = 0;
  for (auto _ : state) {
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) throw std::runtime_error("pipe");
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(pipe_fds[0]);
      // The peak from here on: "5" sets the peak resident size to the current one.
      std::size_t measured = 0;
      double seconds = 0;
      if (std::ofstream("/proc/self/clear_refs") << "5") {
        const std::size_t before = status_bytes("VmRSS:");
        const auto start = std::chrono::steady_clock::now();
        try {
          (void)vx_bench::review_file(path, text);
        } catch (...) {
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        measured = status_bytes("VmHWM:") - std::min(before, status_bytes("VmHWM:"));
      }
      (void)!::write(pipe_fds[1], &measured, sizeof measured);
      (void)!::write(pipe_fds[1], &seconds, sizeof seconds);
      ::_exit(0);
    }
    ::close(pipe_fds[1]);
    std::size_t measured = 0;
    double seconds = 0;
    const bool read_one = ::read(pipe_fds[0], &measured, sizeof measured) == sizeof measured &&
                          ::read(pipe_fds[0], &seconds, sizeof seconds) == sizeof seconds;
    ::close(pipe_fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!read_one || measured == 0) {
      state.SkipWithError("the review's process gave no peak");
      return;
    }
    rise = std::max(rise, static_cast<double>(measured));
    review_seconds = std::max(review_seconds, seconds);
  }
  state.counters["input-MB"] = static_cast<double>(text.size()) / 1e6;
  // Beside the row of a quarter of the text: a review's time linear in the text keeps it alike.
  state.counters["review-ms/input-MB"] = review_seconds * 1e3 / (static_cast<double>(text.size()) / 1e6);
  state.counters["peak-rise-MB"] = rise / 1e6;
  state.counters["peak-B/input-B"] = rise / static_cast<double>(text.size());
}
// First, while this program has no thread but its own (the review runs in a forked process).
BENCHMARK_CAPTURE(BM_ReviewPeakPerInputByte, java, std::string(".java"), 1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_ReviewPeakPerInputByte, c, std::string(".c"), 1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_ReviewPeakPerInputByte, tcl, std::string(".tcl"), 1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_ReviewPeakPerInputByte, go, std::string(".go"), 1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_ReviewPeakPerInputByte, swift, std::string(".swift"), 1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_ReviewPeakPerInputByte, groovy, std::string(".groovy"), 1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_ReviewPeakPerInputByte, objective_c, std::string(".m"), 1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_ReviewPeakPerInputByte, visual_basic, std::string(".vb"), 1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
// A quarter of the size: "review-ms/input-MB" beside the full row's shows whether the review's
// time grows with the text alone.
BENCHMARK_CAPTURE(BM_ReviewPeakPerInputByte, c_quarter, std::string(".c"), 4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_ReviewPeakPerInputByte, tcl_quarter, std::string(".tcl"), 4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
// A procedure whose body holds '# }' before the text: its body closes there, and the rest
// cannot follow it.
BENCHMARK_CAPTURE(BM_ReviewPeakPerInputByte, tcl_body_hash_brace, std::string(".tcl"), 4,
                  std::string("proc a {} {\n  # }\n  set x 1\n}\n"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
// A text being typed: it ends inside a procedure's body, or inside 300 groups, at a sixteenth,
// a quarter and the whole of the size; "review-ms/input-MB" alike across them is linear.
std::string open_groups(int count) {
  std::string text;
  for (int k = 0; k < count; ++k) text += "if {$x} {\n";
  return text;
}
// Rows <name>_open_body_sixteenth, _quarter and <name>_open_body: the folder's text of
// `extension` followed by `suffix`, lines that leave a function's body open.
bool register_open_body_rows(const std::string& name, const std::string& extension, const std::string& suffix) {
  for (const auto& [part, row] : {std::pair<std::size_t, const char*>{16, "_open_body_sixteenth"},
                                  {4, "_open_body_quarter"},
                                  {1, "_open_body"}}) {
    benchmark::RegisterBenchmark(("BM_ReviewPeakPerInputByte/" + name + row).c_str(),
                                 [extension, part, suffix](benchmark::State& state) {
                                   BM_ReviewPeakPerInputByte(state, extension, part, std::string(), suffix);
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
  }
  return true;
}
const bool tcl_open_body_rows = register_open_body_rows("tcl", ".tcl", "proc a {} {\n  if {$x} {\n");
BENCHMARK_CAPTURE(BM_ReviewPeakPerInputByte, tcl_300_open_groups_quarter, std::string(".tcl"), 4, std::string(),
                  open_groups(300))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
// The same for Scala, beside its balanced text.
BENCHMARK_CAPTURE(BM_ReviewPeakPerInputByte, scala_quarter, std::string(".scala"), 4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
const bool scala_open_body_rows = register_open_body_rows("scala", ".scala", "def f(x: Int) = {\n  if (x > 0) {\n");
// And for PHP.
BENCHMARK_CAPTURE(BM_ReviewPeakPerInputByte, php_quarter, std::string(".php"), 4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
const bool php_open_body_rows = register_open_body_rows("php", ".php", "function f($x) {\n  if ($x > 0) {\n");

// A warm server (its analysis processes started and past their first files, as in an editor
// session) reviews every file again after each file got a new line.
// With VX_BENCH_SERVER_ENTRIES set, what the server's cache holds once the rounds are done, by
// function identity, on standard error: entries, how many hold their value frozen, and the mean
// weights of their call keys, values (a frozen one by its bytes) and tag ids
// (util::approximate_bytes), so a change to what entries hold shows where the bound's bytes go.
void print_cache_entries() {
  if (std::getenv("VX_BENCH_SERVER_ENTRIES") == nullptr) return;
  namespace review = veltarion::devtools::ide::workspace::review;
  struct Sums {
    std::size_t entries = 0, frozen = 0;
    double key = 0, value = 0, tags = 0;
  };
  std::map<std::string, Sums> by_fn;
  for (const auto& [key, stored] : review::main_server_cache()->entries()) {
    Sums& s = by_fn[key.fn_id.name()];
    ++s.entries;
    s.key += static_cast<double>(veltarion::util::approximate_bytes(key.call_key));
    if (const auto* frozen = stored.frozen()) {
      ++s.frozen;
      s.value += static_cast<double>(frozen->bytes().size());
    } else {
      s.value += static_cast<double>(veltarion::util::approximate_bytes(stored.value));
    }
    if (stored.marked) s.tags += static_cast<double>(veltarion::util::approximate_bytes(stored.tag_ids));
  }
  const auto footprint = review::main_server_cache()->footprint();
  std::fprintf(stderr, "cache: %zu entries, %.1f MB weighed\n", footprint.entries, footprint.bytes / 1e6);
  std::fprintf(stderr, "%9s %7s %7s %7s %7s  %s\n", "entries", "frozen", "key-B", "value-B", "tags-B", "identity");
  for (const auto& [fn, s] : by_fn) {
    const double n = static_cast<double>(s.entries);
    std::fprintf(stderr, "%9zu %7zu %7.0f %7.0f %7.0f  %s\n", s.entries, s.frozen, s.key / n, s.value / n, s.tags / n,
                 fn.c_str());
  }
}

void BM_ReviewFilesThroughServer(benchmark::State& state) {
  // The figures are the output; the probe's expected failure and progress lines are not.
  spdlog::set_level(spdlog::level::critical);
  const Corpus& c = corpus();
  const auto workers = static_cast<std::size_t>(state.range(0));
  static int round = 0;
  Json files = Json::array();
  for (const auto& rel : c.files) files.push_back({{"rel-path", rel}});
  auto server = std::make_unique<InProcessServer>(workers);
  if (auto problem = workspace_problem(*server, c)) {
    state.SkipWithError(problem->c_str());
    return;
  }
  touch_all(c, ++round);
  if (!review_all(*server, c, files)) {
    state.SkipWithError("the server ended before every file was reviewed");
    return;
  }
  double server_mb = 0, workers_mb = 0;
  long failed = 0;
  const PeakSampler sampler;
  double fed = 0, wall = 0;  // runnable time of the workers, and the time they could have had
  // Sums over the rounds of the split (see RoundAccount), in nanoseconds.
  double queue = 0, writer = 0, readers = 0, server_other = 0, busy = 0, ready = 0, busiest = 0, idlest = 0,
         tail = 0;
  namespace aw = veltarion::devtools::ide::workspace::analysis_workers;
  const aw::ShippedCounts shipped_before = aw::shipped_counts();
  for (auto _ : state) {
    state.PauseTiming();
    touch_all(c, ++round);
    const double before = runnable_ns();
    const std::vector<pid_t> analysis = analysis_processes();
    const RoundAccount first = round_account(analysis);
    std::vector<std::chrono::steady_clock::time_point> finished;
    finished.reserve(c.files.size());
    const auto start = std::chrono::steady_clock::now();
    state.ResumeTiming();
    if (!review_all(*server, c, files, &failed, &finished)) {
      state.SkipWithError("the server ended before every file was reviewed");
      break;
    }
    state.PauseTiming();
    const auto end = std::chrono::steady_clock::now();
    const RoundAccount last = round_account(analysis);
    fed += runnable_ns() - before;
    wall += std::chrono::duration<double, std::nano>(end - start).count() * static_cast<double>(workers);
    queue += last.queue_ns - first.queue_ns;
    writer += last.writer_ns - first.writer_ns;
    readers += last.readers_ns - first.readers_ns;
    server_other += last.server_other_ns - first.server_other_ns;
    double most = 0, least = -1;
    for (const auto& [pid, times] : last.workers) {
      const auto was = first.workers.find(pid);
      const double on_cpu = times.first - (was != first.workers.end() ? was->second.first : 0);
      busy += on_cpu;
      ready += times.second - (was != first.workers.end() ? was->second.second : 0);
      most = std::max(most, on_cpu);
      least = least < 0 ? on_cpu : std::min(least, on_cpu);
    }
    busiest += most;
    idlest += std::max(0.0, least);
    // The round's end once fewer files were left than there are workers: a worker or more
    // had nothing left to take.
    if (finished.size() > workers)
      tail += std::chrono::duration<double, std::nano>(end - finished[finished.size() - workers - 1]).count();
    namespace workers = veltarion::util::workers;
    server_mb = std::max(server_mb, workers::resident_bytes(::getpid()) / 1e6);
    double sum = 0;
    for (pid_t pid : veltarion::util::processes::descendants(::getpid())) sum += workers::resident_bytes(pid) / 1e6;
    workers_mb = std::max(workers_mb, sum);
    state.ResumeTiming();
  }
  state.counters["peak-MB"] = sampler.peak();
  // More than the workers: some were replaced (for their size, or because they failed).
  state.counters["processes"] = static_cast<double>(sampler.processes());
  print_cache_entries();
  server.reset();
  state.counters["files/s"] = benchmark::Counter(static_cast<double>(c.files.size()) * state.iterations(),
                                                 benchmark::Counter::kIsRate);
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(c.lines) * state.iterations(),
                                                 benchmark::Counter::kIsRate);
  state.counters["server-MB"] = server_mb;
  state.counters["workers-MB"] = workers_mb;
  state.counters["failed"] = static_cast<double>(failed);
  // Near 100: every analysis process always had work (running, or waiting for a processor
  // another program held); lower: the server left them idle.
  state.counters["workers-fed-%"] = wall > 0 ? 100 * fed / wall : 0;
  // The split of a round, in milliseconds a round (processor time summed over threads or
  // processes): the server's work-queue threads, its writer, the readers, its other threads;
  // the analysis processes on a processor, waiting for one, and idle (the rest of their
  // round); the busiest and the least busy analysis process; and the tail, the round's end
  // from when fewer files than workers were left.
  const double per_round_ms = state.iterations() > 0 ? 1e-6 / static_cast<double>(state.iterations()) : 0;
  state.counters["split-queue-ms"] = queue * per_round_ms;
  state.counters["split-writer-ms"] = writer * per_round_ms;
  state.counters["split-readers-ms"] = readers * per_round_ms;
  state.counters["split-server-other-ms"] = server_other * per_round_ms;
  state.counters["split-workers-busy-ms"] = busy * per_round_ms;
  state.counters["split-workers-ready-ms"] = ready * per_round_ms;
  state.counters["split-workers-idle-ms"] = std::max(0.0, wall - busy - ready) * per_round_ms;
  state.counters["split-busiest-ms"] = busiest * per_round_ms;
  state.counters["split-idlest-ms"] = idlest * per_round_ms;
  state.counters["split-tail-ms"] = tail * per_round_ms;
  // The server's cache a round: entries it sent along (hits), entries it took in from the
  // analysis processes, and files whose new entries it did not take in (a cache too small for
  // the folder keeps a share of it from round to round).
  const aw::ShippedCounts shipped = aw::shipped_counts();
  const double rounds = std::max<double>(1, static_cast<double>(state.iterations()));
  state.counters["cache-hits/round"] = static_cast<double>(shipped.entries_sent - shipped_before.entries_sent) / rounds;
  state.counters["cache-taken-in/round"] =
      static_cast<double>(shipped.entries_taken_in - shipped_before.entries_taken_in) / rounds;
  state.counters["files-declined/round"] =
      static_cast<double>(shipped.files_declined - shipped_before.files_declined) / rounds;
}

// Ten rounds of edits over the whole folder with eight workers: the memory the processes hold
// once warm, and whether it grows from round to round.
constexpr std::chrono::milliseconds kSettle{1500};
void BM_ServerMemoryOverRounds(benchmark::State& state) {
  spdlog::set_level(spdlog::level::critical);
  const Corpus& c = corpus();
  int rounds = 10;
  if (const char* given = std::getenv("VX_BENCH_SERVER_ROUNDS"); given != nullptr && std::atoi(given) > 0)
    rounds = std::atoi(given);
  static int round = 1000;
  Json files = Json::array();
  for (const auto& rel : c.files) files.push_back({{"rel-path", rel}});
  for (auto _ : state) {
    auto server = std::make_unique<InProcessServer>(8);
    if (auto problem = workspace_problem(*server, c)) {
      state.SkipWithError(problem->c_str());
      return;
    }
    const PeakSampler sampler;
    std::vector<Rollup> after;
    Rollup first_settled;
    long failed = 0;
    for (int r = 0; r < rounds; ++r) {
      touch_all(c, ++round);
      if (!review_all(*server, c, files, &failed)) {
        state.SkipWithError("the server ended before every file was reviewed");
        return;
      }
      after.push_back(all_rollup());
      // The same once the processes have been idle a little longer than the allocator keeps
      // freed pages: what a server between an editor's bursts of edits holds; after the first
      // round and after the last, so the two show whether the held memory grows.
      if (r == 0) {
        std::this_thread::sleep_for(kSettle);
        first_settled = all_rollup();
      }
    }
    std::this_thread::sleep_for(kSettle);
    const Rollup settled = all_rollup();
    namespace review = veltarion::devtools::ide::workspace::review;
    const auto cache = review::main_server_cache()->footprint();
    const auto reviews = review::review_cache_footprint();
    state.counters["steady-MB"] = after.front().rss;
    state.counters["last-MB"] = after.back().rss;
    state.counters["growth-MB"] = after.back().rss - after.front().rss;
    state.counters["steady-PSS-MB"] = after.front().pss;
    state.counters["last-PSS-MB"] = after.back().pss;
    // Where the last sum lies: the processes' heaps, the files mapped (counted once per
    // process, as the sum does), and the server's own part.
    state.counters["last-anon-MB"] = after.back().anonymous;
    state.counters["last-file-MB"] = after.back().file;
    state.counters["last-server-MB"] = after.back().server;
    state.counters["settled-MB"] = settled.rss;
    state.counters["settled-PSS-MB"] = settled.pss;
    state.counters["first-settled-MB"] = first_settled.rss;
    state.counters["first-settled-PSS-MB"] = first_settled.pss;
    state.counters["first-settled-server-MB"] = first_settled.server;
    state.counters["settled-growth-MB"] = settled.rss - first_settled.rss;
    // Every round's sum right after it.
    for (std::size_t r = 0; r < after.size(); ++r) {
      state.counters[fmt::format("round-{:02}-MB", r + 1)] = after[r].rss;
      state.counters[fmt::format("round-{:02}-PSS-MB", r + 1)] = after[r].pss;
    }
    state.counters["settled-server-MB"] = settled.server;
    state.counters["settled-server-heap-MB"] = server_allocated_mb();
    state.counters["peak-MB"] = sampler.peak();
    state.counters["processes"] = static_cast<double>(sampler.processes());
    state.counters["cache-entries"] = static_cast<double>(cache.entries);
    state.counters["cache-MB"] = static_cast<double>(cache.bytes) / 1e6;
    state.counters["review-cache-MB"] = static_cast<double>(reviews.second) / 1e6;
    state.counters["failed"] = static_cast<double>(failed);
    state.counters["files"] = static_cast<double>(c.files.size());
  }
}
BENCHMARK(BM_ServerMemoryOverRounds)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void worker_counts(benchmark::internal::Benchmark* b) {
  const long processors = static_cast<long>(std::max(1u, std::thread::hardware_concurrency()));
  for (long n : std::set<long>{1, 8, processors}) b->Arg(n);
}

// Three rounds by default; a small folder's round takes tens of milliseconds, too short a
// window on a busy machine, so VX_BENCH_SERVER_ITERATIONS can ask for more.
benchmark::IterationCount server_iterations() {
  if (const char* given = std::getenv("VX_BENCH_SERVER_ITERATIONS"); given != nullptr && std::atoi(given) > 0)
    return std::atoi(given);
  return 3;
}

BENCHMARK(BM_ReviewFilesThroughServer)
    ->Apply(worker_counts)
    ->ArgName("workers")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(server_iterations());

}  // namespace

int main(int argc, char** argv) {
  // The server's analysis processes are this program in its worker mode.
  if (auto worker = veltarion::util::workers::worker_arguments(argc, argv))
    veltarion::devtools::ide::workspace::analysis_workers::run_worker(*worker);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
