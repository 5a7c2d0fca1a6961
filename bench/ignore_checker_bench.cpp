// Which changed paths git ignores, as the watcher asks after every burst of file events: the
// long-running check-ignore child against one git run per query, for batches of new paths
// (every path a cache miss) and for a batch answered from the verdict cache.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "veltarion/devtools/ide/watch/ignore_checker.hpp"
#include "veltarion/devtools/ide/workspace/gitignore.hpp"
#include "veltarion/util/processes.hpp"

namespace {

namespace fs = std::filesystem;
namespace gitignore = veltarion::devtools::ide::workspace::gitignore;
namespace watch = veltarion::devtools::ide::watch;

class Repository {
 public:
  Repository() : root_(fs::temp_directory_path() / ("vx-ignore-bench-" + std::to_string(::getpid()))) {
    fs::create_directories(root_);
    root_ = fs::canonical(root_);
    veltarion::util::processes::safe_sh({"git", "init", "-q", root_.string()});
    std::ofstream(root_ / ".gitignore") << "*.log\nbuild/\n!keep.log\n/generated/**\n";
  }
  ~Repository() { fs::remove_all(root_); }
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};

// `count` paths never asked before: half would be ignored.
std::vector<std::string> fresh_paths(std::int64_t count) {
  static std::int64_t next = 0;
  std::vector<std::string> out;
  for (std::int64_t i = 0; i < count; ++i, ++next) {
    out.push_back((next % 2 ? "src/File" : "build/File") + std::to_string(next) + ".java");
  }
  return out;
}

void run_misses(benchmark::State& state, const watch::IgnoreCheckerPtr& checker) {
  for (auto _ : state) {
    state.PauseTiming();
    auto paths = fresh_paths(state.range(0));
    state.ResumeTiming();
    benchmark::DoNotOptimize(checker->non_ignored_paths(paths));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  checker->stop();
}

void BM_LongRunningChecker(benchmark::State& state) {
  Repository repo;
  run_misses(state, gitignore::start_checker(repo.root()));
}
BENCHMARK(BM_LongRunningChecker)->Arg(1)->Arg(20)->Arg(200);

void BM_OneGitRunPerQuery(benchmark::State& state) {
  Repository repo;
  run_misses(state, watch::start_query_checker(repo.root()));
}
BENCHMARK(BM_OneGitRunPerQuery)->Arg(1)->Arg(20)->Arg(200);

void BM_CachedVerdicts(benchmark::State& state) {
  Repository repo;
  auto checker = gitignore::start_checker(repo.root());
  auto paths = fresh_paths(state.range(0));
  checker->non_ignored_paths(paths);
  for (auto _ : state) benchmark::DoNotOptimize(checker->non_ignored_paths(paths));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  checker->stop();
}
BENCHMARK(BM_CachedVerdicts)->Arg(200);

}  // namespace

BENCHMARK_MAIN();
