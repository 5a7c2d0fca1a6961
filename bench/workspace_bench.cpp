// A folder of Java files reviewed through the workspace's work queue, as the editor server does
// after a watch starts: one explicit batch, every file reviewed and its delta computed, until the
// batch drains. Run with one worker and with one per processor; the figure is files per second.
// Each iteration writes new file contents and starts a new runtime, so nothing is served from the
// caches of an earlier iteration.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "veltarion/devtools/ide/workspace.hpp"

namespace {

namespace fs = std::filesystem;
using namespace veltarion::devtools::ide::workspace;

constexpr int kFiles = 200;

std::string java_file(int index, int iteration) {
  std::string s = "// revision " + std::to_string(iteration) + "\nclass C" + std::to_string(index) + " {\n";
  for (int f = 0; f < 12; ++f) {
    s += "  int m" + std::to_string(f) + "(int a, int b, String c) {\n";
    for (int b = 0; b < (f % 6) + 1; ++b) {
      s += "    if (a > " + std::to_string(b) + " && b < " + std::to_string(index) + ") {\n";
      s += "      for (int i = 0; i < a; i++) { b += i * " + std::to_string(f) + "; }\n    }\n";
    }
    s += "    return a + b;\n  }\n";
  }
  return s + "}\n";
}

class Folder {
 public:
  Folder() : root_(fs::temp_directory_path() / ("vx-workspace-bench-" + std::to_string(::getpid()))) {
    fs::create_directories(root_);
    root_ = fs::canonical(root_);
  }
  ~Folder() { fs::remove_all(root_); }
  void write_all(int iteration) {
    for (int i = 0; i < kFiles; ++i) std::ofstream(root_ / ("C" + std::to_string(i) + ".java")) << java_file(i, iteration);
  }
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};

void BM_ReviewFolderThroughWorkQueue(benchmark::State& state) {
  const int workers = static_cast<int>(state.range(0));
  Folder folder;
  int iteration = 0;
  for (auto _ : state) {
    state.PauseTiming();
    folder.write_all(++iteration);
    std::mutex mutex;
    std::condition_variable cv;
    bool drained = false;
    Notify notify = [&](std::string_view method, const Json& params) {
      if (method != kReviewProgressMethod || params["count"] != 0) return;
      std::lock_guard lock(mutex);
      drained = true;
      cv.notify_all();
    };
    BatchRequest request{folder.root(), {}, std::nullopt, std::nullopt, std::nullopt};
    for (int i = 0; i < kFiles; ++i) request.files.push_back(FileEntry{"C" + std::to_string(i) + ".java", {}, {}});
    state.ResumeTiming();

    auto runtime = start(notify, workers);
    review_files(*runtime, request);
    {
      std::unique_lock lock(mutex);
      cv.wait(lock, [&] { return drained; });
    }
    stop(*runtime);
  }
  state.counters["files/s"] = benchmark::Counter(static_cast<double>(kFiles) * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}

BENCHMARK(BM_ReviewFolderThroughWorkQueue)
    ->Arg(1)
    ->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
