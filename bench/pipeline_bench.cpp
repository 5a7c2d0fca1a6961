// The whole measurement of Java files, as one review runs it on a keystroke: the function scan
// and every detector over both segments (no memo cache attached, so every body is parsed), then
// the score. A per-measure split shows where the time goes.
//
//   build/bench/pipeline_bench [google-benchmark flags]
//   VX_BENCH_JAVA_DIR=/some/folder build/bench/pipeline_bench   (every *.java below it)
//
// Without a folder the files are generated: a class with getters, branching methods, a deeply
// nested method, a many-argument method and two near copies, repeated to a few hundred lines.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "java_corpus.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/brivance_analysis.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/code_duplication/copy_paste_detector.hpp"
#include "hotspots_lumora/recommendations/code_extraction.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"
#include "hotspots_lumora/recommendations/lf_lines.hpp"
#include "hotspots_lumora/recommendations/module_code_properties.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

namespace {

using vx_bench::JavaFile;

// Builds one Java source text whose methods are numbered by group, so names stay unique inside the
// class. `index` reaches only the class name, so two calls with equal `groups` differ in nothing
// else. Each group adds 55 lines and six methods to 7 lines of header and one closing brace: 6
// groups give 7 + 330 + 1 = 338 lines.
std::string generated_class(int index, int groups) {
  std::ostringstream out;
  out << "package bench;\n\nimport java.util.List;\n\npublic class Gen" << index << " {\n    private int total;\n\n";
  for (int g = 0; g < groups; ++g) {
    // The shapes give each detector work: `zone` branches on compound conditions, `deep` nests
    // four levels (for, if, while, if) and `book` takes five parameters.
    out << "    public int total" << g << "() {\n        return total;\n    }\n\n"
        << "    public int zone" << g << "(int code) {\n        int zone = 0;\n"
        << "        if (code > 10) zone++;\n        if (code > 20 && code < 90) zone++;\n"
        << "        if (code > 30 || code == 5) zone++;\n        return zone;\n    }\n\n"
        << "    public int deep" << g << "(List<Integer> all, int limit) {\n        int n = 0;\n"
        << "        for (Integer p : all) {\n            if (p != null) {\n                while (n < limit) {\n"
        << "                    if (p > limit) {\n                        n++;\n                    }\n"
        << "                    n++;\n                }\n            }\n        }\n        return n;\n    }\n\n"
        << "    public void book" << g << "(String host, int port, String user, String secret, boolean tls) {\n"
        << "        total = port + (tls ? 1 : 0) + host.length() + user.length() + secret.length();\n    }\n\n";
    // The two methods differ only in name, which makes them a duplicate pair within the class.
    for (const char* kind : {"Prices", "Weights"}) {
      out << "    public int sum" << kind << g << "(List<Integer> all) {\n        int sum = 0;\n"
          << "        for (Integer p : all) {\n            if (p > 0) {\n                sum += p;\n            }\n"
          << "            total++;\n        }\n        // the total over every item\n        return sum;\n    }\n\n";
    }
  }
  out << "}\n";
  return out.str();
}

// The generator is handed over as a callback, so the twenty classes are built only if `java_files`
// calls it.
std::vector<JavaFile> load_files() {
  return vx_bench::java_files([] {
    std::vector<JavaFile> files;
    for (int i = 0; i < 20; ++i) files.push_back({"src/bench/Gen" + std::to_string(i) + ".java", generated_class(i, 6)});
    return files;
  });
}

// Loaded on the first call and kept for the whole process, so every measure reads the same files
// in the same order. `run` relies on that order to pair `scans[i]` with `files()[i]`.
const std::vector<JavaFile>& files() {
  static const std::vector<JavaFile> loaded = load_files();
  return loaded;
}

// Both members get the same default thresholds.
hr::brivance::FileRules default_rules() {
  const auto& d = hr::brivance::default_penalty_point_thresholds();
  return {d, d};
}

// The order is part of the command line: `BM_Pipeline` casts its numeric argument straight to this
// type. A new enumerator needs a case in `run` and a wider `DenseRange`.
enum class Measure { Whole, Scan, Complexity, Nesting, Arguments, Duplication };

// One iteration passes over all files, so the reported time is for the whole set rather than one
// file.
void run(benchmark::State& state, Measure measure) {
  const auto rules = default_rules();
  std::int64_t lines = 0;
  for (const auto& f : files()) lines += static_cast<std::int64_t>(hr::lf_lines(f.text).size());
  // The scans are taken once up front for the per-detector figures.
  std::vector<hl::ParsedFunctions> scans;
  for (const auto& f : files()) scans.push_back(hl::parse_function_statistics(f.path, f.text));
  // Timing starts with this loop; loading the files, counting lines and the scans above stay
  // outside it.
  for (auto _ : state) {
    for (std::size_t i = 0; i < files().size(); ++i) {
      const auto& f = files()[i];
      switch (measure) {
        case Measure::Whole: {
          const auto props = hr::module_code_properties::of(nullptr, f.path, f.text, rules);
          // `DoNotOptimize` keeps the unused result alive, so the compiler cannot drop the work
          // being timed.
          benchmark::DoNotOptimize(hr::brivance_analysis::high_resolution_score_based_on(f.path, rules, &props));
          break;
        }
        case Measure::Scan:
          benchmark::DoNotOptimize(hl::parse_function_statistics(f.path, f.text));
          break;
        case Measure::Complexity:
          // Splitting the text into lines is timed here too, as it is for the arguments and
          // duplication measures.
          benchmark::DoNotOptimize(hr::by_functions_in_file(f.path, hr::lf_lines(f.text), scans[i]));
          break;
        case Measure::Nesting:
          benchmark::DoNotOptimize(hr::complexity::by_deepest_nested_in_file(f.path, f.text, scans[i]));
          break;
        case Measure::Arguments: {
          const auto raw = hr::code_by_function_name(hr::lf_lines(f.text), scans[i]);
          benchmark::DoNotOptimize(
              hr::function_arguments::function_argument_metrics(f.path, f.text, raw, rules.app_code));
          break;
        }
        case Measure::Duplication: {
          const auto raw = hr::code_by_function_name(hr::lf_lines(f.text), scans[i]);
          std::vector<hr::code_duplication::FunctionRecord> records;
          // The records are rebuilt on every pass because `copy_paste_index` is given them by
          // move; building them counts towards this measure.
          for (const auto& fn : raw) records.push_back({fn.name, fn.start_line, fn.end_line, fn.body, std::nullopt});
          const hr::code_duplication::CopyPasteScope scope{f.text, f.path, 1};
          benchmark::DoNotOptimize(hr::code_duplication::copy_paste_index(scope, rules.app_code, std::move(records)));
          break;
        }
      }
    }
  }
  state.counters["files"] = static_cast<double>(files().size());
  state.counters["lines"] = static_cast<double>(lines);
  // The library multiplies `lines` by the iteration count and divides by the elapsed time: 6,000
  // lines at 20 ms an iteration show as 300,000 lines/s.
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Pipeline(benchmark::State& state) { run(state, static_cast<Measure>(state.range(0))); }
// Registers one run per value from 0 to 5, both ends included, matching the six enumerators of
// `Measure`.
BENCHMARK(BM_Pipeline)
    ->ArgName("measure")  // 0 whole, 1 scan, 2 complexity, 3 nesting, 4 arguments, 5 duplication
    ->DenseRange(0, 5)
    ->Unit(benchmark::kMillisecond);

}  // namespace

// Defines `main`, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
