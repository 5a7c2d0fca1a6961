// The cost of each parse over a folder of files of one language: the function scan, and the
// complexity, nesting, argument and cohesion measures of every whole file, each timed on its
// own, with the slowest file of each, the files that needed the full-context pass, and (in the
// last pass) every file that costs a measure more than ten times its median time per line. The
// first pass runs with cold prediction caches, the last shows the steady state.
//
//   parse_measures_bench FOLDER [EXTENSION (.rb)] [passes]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace fs = std::filesystem;
namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

namespace {

struct SourceFile {
  std::string path;
  std::string text;
  // Holds the number of newlines plus one, so it is at least 1 even for an empty file and can be
  // divided by. "a\nb" counts as 2 and "a\nb\n" as 3.
  std::size_t lines = 0;
};

// A label for the report and the call to time. The call's result is thrown away; an exception from
// it is counted as a failure.
struct Measure {
  const char* name;
  std::function<void(const SourceFile&)> run;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: parse_measures_bench FOLDER [EXTENSION] [passes]\n");
    return 2;
  }
  // Logging is silenced so that writing messages neither adds to the timings nor breaks up the
  // report.
  spdlog::set_level(spdlog::level::off);
  const std::string ext = argc > 2 ? argv[2] : ".rb";
  // Text that is not a number becomes 0 in atoi and is raised to 1, so at least one pass runs.
  const int passes = argc > 3 ? std::max(1, std::atoi(argv[3])) : 2;
  std::vector<SourceFile> files;
  for (const auto& entry : fs::recursive_directory_iterator(argv[1])) {
    // The extension is compared exactly and includes its dot: "rb" without the dot matches no
    // file.
    if (!entry.is_regular_file() || entry.path().extension() != ext) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    // The whole text is loaded here, which keeps disk reads out of the timings.
    SourceFile f{entry.path().string(), {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}};
    f.lines = static_cast<std::size_t>(std::count(f.text.begin(), f.text.end(), '\n')) + 1;
    files.push_back(std::move(f));
  }
  // Directory order is unspecified, and with cold caches the order decides which files pay for
  // warming them; sorting makes runs comparable. The vector must not change after this, because
  // the report keeps pointers to its elements.
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
  std::size_t lines = 0;
  for (const auto& f : files) lines += f.lines;
  const std::vector<Measure> measures = {
      {"function scan", [](const SourceFile& f) { (void)hl::parse_function_statistics(f.path, f.text); }},
      {"complexity", [&](const SourceFile& f) { (void)(*hr::complexity_parser_for(ext))(f.path, f.text); }},
      {"nesting", [&](const SourceFile& f) { (void)(*hr::complexity::nested_complexity_parser_for(ext))(f.path, f.text); }},
      {"arguments", [&](const SourceFile& f) { (void)hr::function_arguments::find_argument_parser(ext)->parse(f.path, f.text); }},
      {"cohesion", [](const SourceFile& f) { (void)hr::cohesion::extract_cohesion_properties(f.path, f.text); }},
  };
  std::printf("corpus: %s, %zu files, %zu lines\n", argv[1], files.size(), lines);
  for (int pass = 1; pass <= passes; ++pass) {
    for (const auto& m : measures) {
      double total = 0;
      double slowest = 0;
      const SourceFile* slowest_file = nullptr;
      std::size_t failures = 0;
      std::vector<const SourceFile*> full_files;
      std::vector<double> per_line;
      for (const auto& f : files) {
        // The counter only tells how many passes have happened so far, so a file is recognised by
        // a change between the readings before and after its run. This relies on files being
        // measured one at a time.
        const auto full_before = hl::full_context_pass_count().load();
        const auto start = std::chrono::steady_clock::now();
        try {
          m.run(f);
        } catch (const std::exception&) {
          ++failures;
        }
        // The clock is read after the catch, so a failed file still contributes its time and its
        // per_line entry. That keeps per_line[i] matched with files[i].
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (hl::full_context_pass_count().load() != full_before) full_files.push_back(&f);
        total += s;
        per_line.push_back(s / static_cast<double>(f.lines));
        if (s > slowest) {
          slowest = s;
          slowest_file = &f;
        }
      }
      std::printf("pass %d %-13s %8.3f s %9.0f lines/s, failures %zu, full-context files %zu", pass, m.name, total,
                  total > 0 ? static_cast<double>(lines) / total : 0.0, failures, full_files.size());
      if (slowest_file != nullptr) {
        std::printf(", slowest %s (%zu lines) %.1f ms", slowest_file->path.c_str(), slowest_file->lines, slowest * 1e3);
      }
      std::printf("\n");
      // Earlier passes stop at the summary line. The check for emptiness also protects the median
      // below, which needs at least one element.
      if (pass != passes || per_line.empty()) continue;
      for (const SourceFile* f : full_files) std::printf("  %s full-context: %s\n", m.name, f->path.c_str());
      // nth_element reorders its input, so it works on a copy; per_line has to stay in file order
      // for the loop below. With an even count the upper middle value is taken: 1, 2, 3, 9 gives
      // 3.
      std::vector<double> sorted = per_line;
      std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
      const double median = sorted[sorted.size() / 2];
      for (std::size_t i = 0; i < files.size(); ++i) {
        // The limit itself is not reported: with a median of 200 ns per line, a file at 2,000 is
        // skipped and one at 2,100 is listed. Values are held in seconds per line, so 2,100 ns
        // over 500 lines prints as 1.1 ms after rounding.
        if (per_line[i] <= 10 * median) continue;
        std::printf("  %s over 10x its median (%.0f ns/line): %s (%zu lines) %.0f ns/line, %.1f ms\n", m.name,
                    median * 1e9, files[i].path.c_str(), files[i].lines, per_line[i] * 1e9,
                    per_line[i] * static_cast<double>(files[i].lines) * 1e3);
      }
    }
  }
  return 0;
}
