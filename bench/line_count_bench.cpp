// Line counting throughput: counts the blank, comment and code lines of every file of a tree
// under its language rule, as the repository inventory does, and reports lines per second.
//
//   build/bench/line_count_bench [google-benchmark flags] [folder]
//
// The folder may also come from VX_BENCH_TREE; without one, a tree of generated C, Java,
// Python, XML, Ruby and Lisp files (about a million lines) is written to a temporary folder.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "tidemark/complexity/loco.hpp"
#include "tidemark/complexity/loco_inventory.hpp"

namespace fs = std::filesystem;
namespace tc = tidemark::complexity;

namespace {

// Both globals are filled once in main, before the benchmarks start, and only read afterwards.
// They are globals because a registered benchmark function receives nothing but its State.
fs::path g_tree;
std::vector<fs::path> g_files;

// A null line_comment or block_open means the generator has no such form to write for that
// extension. The two block markers are either both set or both null, so testing block_open is
// enough.
struct Style {
  const char* ext;
  const char* line_comment;
  const char* block_open;
  const char* block_close;
};

const Style kStyles[] = {
    {".c", "// ", "/* ", " */"},   {".java", "// ", "/** ", " */"}, {".py", "# ", nullptr, nullptr},
    {".xml", nullptr, "<!-- ", " -->"}, {".rb", "# ", "=begin", "=end"}, {".clj", ";; ", nullptr, nullptr},
};

// Each step draws a kind from 0 to 9: 0 gives a blank line, 1 a comment line, 2 a block comment, 3
// code with a trailing comment, and the rest plain code. A kind the style has no marker for falls
// through to plain code, so for ".py" a 2 yields a "value = compute" line.
std::string generated_file(const Style& s, std::mt19937& rng, int lines) {
  std::string text;
  std::uniform_int_distribution<int> kind(0, 9), indent(0, 4), len(5, 60);
  for (int i = 0; i < lines; ++i) {
    int k = kind(rng);
    std::string pad(static_cast<std::size_t>(indent(rng)) * 4, ' ');
    std::string body(static_cast<std::size_t>(len(rng)), 'x');
    if (k == 0) {
      text += "\n";
    } else if (k == 1 && s.line_comment) {
      text += pad + s.line_comment + body + "\n";
    } else if (k == 2 && s.block_open) {
      text += pad + s.block_open + body + "\n" + pad + body + "\n" + pad + s.block_close + "\n";
      // A block comment writes three lines while the loop counts one, so two more are added here.
      // A block begun on the last step overruns the request: with 500 lines asked for and i at
      // 499, the text ends with 502.
      i += 2;
    } else if (k == 3 && s.line_comment) {
      text += pad + "call(" + body + "); " + s.line_comment + "trailing\n";
    } else {
      text += pad + "value = compute(" + body + ");\n";
    }
  }
  return text;
}

// The fixed seed makes repeated runs of one build write the same text, so their figures can be
// compared. The process id in the folder name keeps simultaneous runs apart.
fs::path generate_tree() {
  fs::path root = fs::temp_directory_path() / ("vx-line-count-bench-" + std::to_string(getpid()));
  std::mt19937 rng(42);
  for (int d = 0; d < 40; ++d) {
    fs::path dir = root / ("module" + std::to_string(d)) / "src";
    fs::create_directories(dir);
    for (int f = 0; f < 50; ++f) {
      // Fifty files over six styles give eight of each and two left over. Adding d moves the
      // leftovers along: module 0 has an extra ".c" and ".java", module 1 an extra ".java" and
      // ".py".
      const Style& s = kStyles[(d + f) % std::size(kStyles)];
      // The stream is a temporary, so the file is flushed and closed at the end of this statement.
      std::ofstream(dir / ("file" + std::to_string(f) + s.ext)) << generated_file(s, rng, 500);
    }
  }
  return root;
}

void collect_files() {
  for (const auto& e : fs::recursive_directory_iterator(g_tree, fs::directory_options::skip_permission_denied)) {
    if (e.is_regular_file() && !tc::ignore_file(e.path())) g_files.push_back(e.path());
  }
}

void BM_CountTree(benchmark::State& state) {
  std::int64_t lines = 0, bytes = 0;
  for (auto _ : state) {
    // Starting again from zero leaves the count of a single pass after the loop. The rate counter
    // multiplies it by the number of iterations: 1,000,000 lines over 10 iterations in 5 s shows
    // as 2,000,000 lines per second.
    lines = 0;
    for (const auto& f : g_files) {
      auto rule = tc::language_rules_for(f.string());
      if (auto counts = tc::code_stats_in_file(f, *rule)) lines += (*counts)[0] + (*counts)[1] + (*counts)[2];
    }
    benchmark::DoNotOptimize(lines);
  }
  // File sizes are summed outside the timed loop. SetBytesProcessed expects the total over the
  // whole run, hence the multiplication by the iterations below.
  for (const auto& f : g_files) bytes += static_cast<std::int64_t>(fs::file_size(f));
  state.counters["files"] = static_cast<double>(g_files.size());
  state.counters["lines"] = static_cast<double>(lines);
  state.counters["lines_per_second"] =
      benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate);
  state.SetBytesProcessed(state.iterations() * bytes);
}

// The walk alone, on text already in memory: what one review pays per function body.
void BM_CountInMemory(benchmark::State& state) {
  std::mt19937 rng(7);
  std::string text = generated_file(kStyles[0], rng, 100000);
  auto lines = tc::split_lines(text);
  const tc::LanguageRule& rule = *tc::rule_for(".c");
  for (auto _ : state) benchmark::DoNotOptimize(tc::code_stats_in(lines, rule));
  state.counters["lines_per_second"] =
      benchmark::Counter(static_cast<double>(lines.size()), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(BM_CountTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountInMemory)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // Initialize removes the flags it recognises from argv and lowers argc, so it must run before
  // argv[1] is taken as the folder.
  benchmark::Initialize(&argc, argv);
  bool generated = false;
  if (argc > 1) {
    g_tree = argv[1];
  } else if (const char* env = std::getenv("VX_BENCH_TREE")) {
    g_tree = env;
  } else {
    g_tree = generate_tree();
    generated = true;
  }
  // This must come before the benchmarks run, since BM_CountTree goes through g_files and would
  // otherwise count nothing.
  collect_files();
  std::cout << "Counting " << g_files.size() << " files under " << g_tree << "\n";
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Only a tree written by this run is deleted; a folder given by argument or environment is left
  // alone.
  if (generated) fs::remove_all(g_tree);
  return 0;
}
