// Result-folder file work of the server's analysis: combining partial mined CSV files into one
// (against a plain byte copy of the same files, the lower bound) and appending timed steps to
// a durations file.
//
//   build/bench/result_files_bench [google-benchmark flags] [folder]
//
// The folder (or VX_BENCH_TREE) holds the partial files, all named "partial*"; without one,
// eight files of 40,000 mined rows each (about 30 MB) are written to a temporary folder.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "veltarion/analysis/paths.hpp"
#include "veltarion/analysis/timed_analysis_progress.hpp"

namespace fs = std::filesystem;
namespace paths = veltarion::analysis::paths;
namespace progress = veltarion::analysis::timed_analysis_progress;

namespace {

fs::path g_dir;
fs::path g_out;
std::int64_t g_bytes = 0;

void generate(const fs::path& dir) {
  fs::create_directories(dir);
  for (int f = 0; f < 8; ++f) {
    std::ofstream out(dir / ("partial" + std::to_string(f) + ".csv"), std::ios::binary);
    out << "author,rev,date,entity,message,loc-added,loc-deleted\n";
    for (int r = 0; r < 40000; ++r)
      out << "Author " << (r % 97) << ',' << std::hex << (r * 2654435761u) << std::dec << ",2024-01-"
          << (1 + r % 28) << ",src/module" << (r % 31) << "/File" << r << ".java,\"Fix, then refactor #" << r << "\","
          << (r % 50) << ',' << (r % 7) << (r % 5 == 0 ? "\r\n" : "\n");
  }
}

void BM_ConcatCsvFileContent(benchmark::State& state) {
  const std::string dest = (g_out / "combined.csv").string();
  for (auto _ : state) benchmark::DoNotOptimize(paths::concat_csv_file_content(g_dir, "partial", dest));
  state.SetBytesProcessed(state.iterations() * g_bytes);
}

// The same files appended byte for byte, headers and all: what the disk alone costs.
void BM_PlainByteCopy(benchmark::State& state) {
  const fs::path dest = g_out / "copied.csv";
  std::vector<fs::path> files;
  for (auto seq = paths::file_seq_matching(g_dir, "partial"); auto p = seq.next();)
    if (fs::is_regular_file(*p)) files.push_back(*p);
  for (auto _ : state) {
    std::ofstream out(dest, std::ios::binary | std::ios::trunc);
    for (const auto& f : files) out << std::ifstream(f, std::ios::binary).rdbuf();
  }
  state.SetBytesProcessed(state.iterations() * g_bytes);
}

// 100 timed steps into a fresh durations file (every append rewrites the file).
void BM_HundredTimedSteps(benchmark::State& state) {
  const auto path_fn = [](std::string_view name) { return (g_out / std::string(name)).string(); };
  for (auto _ : state) {
    const auto timer = progress::make_step_timer_for(path_fn, progress::system_clock_time_stamp);
    for (int i = 0; i < 100; ++i) progress::with_timer(timer, "step " + std::to_string(i), [] {});
  }
  state.SetItemsProcessed(state.iterations() * 100);
}

}  // namespace

BENCHMARK(BM_ConcatCsvFileContent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainByteCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HundredTimedSteps)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const char* env = std::getenv("VX_BENCH_TREE");
  const fs::path tmp = fs::temp_directory_path() / ("vx-result-files-bench-" + std::to_string(::getpid()));
  g_dir = argc > 1 ? fs::path(argv[1]) : env ? fs::path(env) : tmp / "in";
  if (argc <= 1 && !env) generate(g_dir);
  g_out = tmp / "out";
  fs::create_directories(g_out);
  for (auto seq = paths::file_seq_matching(g_dir, "partial"); auto p = seq.next();)
    if (fs::is_regular_file(*p)) g_bytes += static_cast<std::int64_t>(fs::file_size(*p));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(tmp);
  return 0;
}
