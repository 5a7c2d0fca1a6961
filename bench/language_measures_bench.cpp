// The cost of each parse of one language over a folder of its files: the function scan, and
// the complexity, nesting, argument and cohesion measures of every whole file, each timed on
// its own, with the slowest file of each and the files that needed the full-context pass. The
// first pass runs with cold prediction caches, the second shows the steady state.
//
//   language_measures_bench FOLDER EXTENSION [passes]     (EXTENSION as ".rb", ".php")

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

#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/parser.hpp"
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
  std::size_t lines = 0;
};

struct Measure {
  const char* name;
  std::function<void(const SourceFile&)> run;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: language_measures_bench FOLDER EXTENSION [passes]\n");
    return 2;
  }
  spdlog::set_level(spdlog::level::off);
  const std::string ext = argv[2];
  const int passes = argc > 3 ? std::max(1, std::atoi(argv[3])) : 2;
  std::vector<SourceFile> files;
  for (const auto& entry : fs::recursive_directory_iterator(argv[1])) {
    if (!entry.is_regular_file() || hl::extension_of(entry.path().string()) != ext) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    SourceFile f{entry.path().string(), {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}};
    f.lines = static_cast<std::size_t>(std::count(f.text.begin(), f.text.end(), '\n')) + 1;
    files.push_back(std::move(f));
  }
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
  std::size_t lines = 0;
  for (const auto& f : files) lines += f.lines;
  const auto complexity = hr::complexity_parser_for(ext);
  const auto nesting = hr::complexity::nested_complexity_parser_for(ext);
  const auto* arguments = hr::function_arguments::find_argument_parser(ext);
  if (complexity == nullptr || nesting == nullptr || arguments == nullptr) {
    std::fprintf(stderr, "no complexity, nesting or argument parser for %s\n", ext.c_str());
    return 2;
  }
  const std::vector<Measure> measures = {
      {"function scan", [](const SourceFile& f) { (void)hl::parse_function_statistics(f.path, f.text); }},
      {"complexity", [&](const SourceFile& f) { (void)(*complexity)(f.path, f.text); }},
      {"nesting", [&](const SourceFile& f) { (void)(*nesting)(f.path, f.text); }},
      {"arguments", [&](const SourceFile& f) { (void)arguments->parse(f.path, f.text); }},
      {"cohesion", [](const SourceFile& f) { (void)hr::cohesion::extract_cohesion_properties(f.path, f.text); }},
  };
  std::printf("corpus: %s, %zu files, %zu lines\n", argv[1], files.size(), lines);
  for (int pass = 1; pass <= passes; ++pass) {
    for (const auto& m : measures) {
      double total = 0;
      double slowest = 0;
      const SourceFile* slowest_file = nullptr;
      std::size_t failures = 0;
      std::size_t full_files = 0;
      for (const auto& f : files) {
        const auto full_before = hl::full_context_pass_count().load();
        const auto start = std::chrono::steady_clock::now();
        try {
          m.run(f);
        } catch (const std::exception&) {
          ++failures;
        }
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (hl::full_context_pass_count().load() != full_before) ++full_files;
        total += s;
        if (s > slowest) {
          slowest = s;
          slowest_file = &f;
        }
      }
      std::printf("pass %d %-13s %8.3f s %9.0f lines/s, failures %zu, full-context files %zu", pass, m.name, total,
                  total > 0 ? static_cast<double>(lines) / total : 0.0, failures, full_files);
      if (slowest_file != nullptr) {
        std::printf(", slowest %s (%zu lines) %.1f ms", slowest_file->path.c_str(), slowest_file->lines, slowest * 1e3);
      }
      std::printf("\n");
    }
  }
  return 0;
}
