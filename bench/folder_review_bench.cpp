// Reviews every supported file under a folder one by one, as the editor's review does it
// (function scan, every detector, the score), and prints the cost per line: files, lines,
// functions, failures, how many scans needed the full-context pass (and, on standard error, the
// files that needed it in any parse), lines per second, the slowest file, and every file that
// costs more than ten times the median time per line, and per byte (each file at its fastest
// pass).
//
//   build/bench/folder_review_bench FOLDER [EXTENSION] [PASSES] [RESULTS]
//
// With RESULTS, the first pass also writes what it found in each file there, one JSON line a
// file (its functions, its code properties and its score), so that two builds can be checked
// to give the same results over the folder (compare the two files).
//
// With VX_BENCH_PARSE_ERRORS set, every syntax error a parse met (where, and the rules it was in)
// goes to standard error: what sent a file to the full-context pass.
//
// The first pass runs with cold prediction caches; the figures of the last pass are the
// steady state of a long-running server. Compare two builds by their ratios in one run.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>

#include "file_review.hpp"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parse_failure.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/brivance_analysis.hpp"
#include "hotspots_lumora/recommendations/code_properties_json.hpp"
#include "hotspots_lumora/recommendations/language_biomarker_rules.hpp"
#include "hotspots_lumora/recommendations/module_code_properties.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace fs = std::filesystem;

namespace {

struct SourceFile {
  std::string path;
  std::string text;
  std::size_t lines = 0;
};

struct Timed {
  const SourceFile* file;
  double ns;
};

std::vector<SourceFile> corpus_from(const fs::path& root, const std::string& extension) {
  std::vector<SourceFile> files;
  for (const auto& entry : fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied)) {
    if (!entry.is_regular_file()) continue;
    const std::string path = entry.path().string();
    if (!hl::supports_file_type(path)) continue;
    if (!extension.empty() && hl::extension_of(path) != extension) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    SourceFile f{path, std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>())};
    f.lines = static_cast<std::size_t>(std::count(f.text.begin(), f.text.end(), '\n')) + 1;
    files.push_back(std::move(f));
  }
  std::sort(files.begin(), files.end(), [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
  return files;
}

// One file's results as the RESULTS file holds them.
nlohmann::ordered_json results_of(const SourceFile& f, const hl::ParsedFunctions& fns, const hr::CodeProperties& props,
                                  const std::optional<hr::brivance_analysis::ScoreResult>& score) {
  nlohmann::ordered_json j;
  j["file"] = f.path;
  j["functions"] = nlohmann::ordered_json::array();
  for (const auto& fn : fns) j["functions"].push_back(fn);
  j["properties"] = hr::code_properties_to_json(props);
  if (score) j["score"] = score->high_resolution_score;
  return j;
}

// Reviews every file once and prints the pass's figures; `fastest` keeps each file's fastest
// time so far; `results`, when open, receives each file's results.
void run_pass(const std::vector<SourceFile>& files, int pass, std::vector<double>& fastest, std::ofstream* results) {
  std::size_t lines = 0, functions = 0, parse_failures = 0, unexpected = 0, full_passes = 0, full_files = 0;
  std::vector<Timed> timed;
  double total_ns = 0;
  for (const auto& f : files) {
    const auto t0 = std::chrono::steady_clock::now();
    const std::uint64_t full_before = hl::full_context_pass_count().load();
    try {
      const auto review = vx_bench::review_file(f.path, f.text);
      functions += review.functions.size();
      if (review.full_pass) ++full_passes;
      if (results != nullptr) *results << results_of(f, review.functions, review.properties, review.score).dump() << '\n';
    } catch (const hl::ParseException& e) {
      ++parse_failures;
      std::fprintf(stderr, "parse failure: %s: %s\n", f.path.c_str(), e.what());
      if (results != nullptr) {
        *results << nlohmann::ordered_json{{"file", f.path}, {"parse-failure", e.what()}}.dump() << '\n';
      }
    } catch (const std::exception& e) {
      ++unexpected;
      std::fprintf(stderr, "UNEXPECTED: %s: %s\n", f.path.c_str(), e.what());
    }
    if (hl::full_context_pass_count().load() != full_before) {
      ++full_files;
      if (pass == 1) std::fprintf(stderr, "full-context: %s\n", f.path.c_str());
    }
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    total_ns += ns;
    lines += f.lines;
    timed.push_back({&f, ns});
    double& best = fastest[timed.size() - 1];
    best = best == 0 ? ns : std::min(best, ns);
  }
  std::printf(
      "pass %d: files %zu, lines %zu, functions %zu, parse failures %zu, unexpected %zu, full-context scans %zu, "
      "files with any full-context parse %zu\n",
      pass, files.size(), lines, functions, parse_failures, unexpected, full_passes, full_files);
  std::printf("  %.3f s, %.0f lines/s\n", total_ns / 1e9, total_ns > 0 ? lines / (total_ns / 1e9) : 0.0);
  if (timed.empty()) return;
  const auto slowest = *std::max_element(timed.begin(), timed.end(), [](auto& a, auto& b) { return a.ns < b.ns; });
  std::printf("  slowest: %s (%zu lines, %zu bytes) %.1f ms\n", slowest.file->path.c_str(), slowest.file->lines,
              slowest.file->text.size(), slowest.ns / 1e6);
  std::vector<double> per_line;
  for (const auto& t : timed) per_line.push_back(t.ns / static_cast<double>(t.file->lines));
  std::nth_element(per_line.begin(), per_line.begin() + per_line.size() / 2, per_line.end());
  std::printf("  median %.0f ns/line\n", per_line[per_line.size() / 2]);
}

// The files that cost more than ten times the median time per line, each file at its fastest
// pass, so that a moment of load on a shared machine makes no file an outlier.
void report_outliers(const std::vector<SourceFile>& files, const std::vector<double>& fastest) {
  std::vector<double> per_line;
  for (std::size_t i = 0; i < files.size(); ++i) per_line.push_back(fastest[i] / static_cast<double>(files[i].lines));
  std::vector<double> sorted = per_line;
  std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
  const double median = sorted[sorted.size() / 2];
  const auto slowest = std::max_element(fastest.begin(), fastest.end()) - fastest.begin();
  std::printf("fastest of the passes: median %.0f ns/line, slowest %s (%zu lines, %zu bytes) %.1f ms\n", median,
              files[slowest].path.c_str(), files[slowest].lines, files[slowest].text.size(), fastest[slowest] / 1e6);
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (per_line[i] > 10 * median) {
      std::printf("  over 10x median: %s (%zu lines) %.0f ns/line, %.1f ms\n", files[i].path.c_str(), files[i].lines,
                  per_line[i], fastest[i] / 1e6);
    }
  }
  // A minified file holds a whole module on a line or two, so its cost per line says little
  // of what its text costs: the same outliers by bytes.
  std::vector<double> per_byte;
  for (std::size_t i = 0; i < files.size(); ++i) {
    per_byte.push_back(fastest[i] / static_cast<double>(std::max<std::size_t>(files[i].text.size(), 1)));
  }
  sorted = per_byte;
  std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
  const double median_per_byte = sorted[sorted.size() / 2];
  const auto worst = std::max_element(per_byte.begin(), per_byte.end()) - per_byte.begin();
  std::printf("fastest of the passes: median %.1f ns/byte, worst %s %.1f ns/byte (%.1fx the median)\n",
              median_per_byte, files[worst].path.c_str(), per_byte[worst], per_byte[worst] / median_per_byte);
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (per_byte[i] > 10 * median_per_byte) {
      std::printf("  over 10x median per byte: %s (%zu bytes) %.1f ns/byte, %.1f ms\n", files[i].path.c_str(),
                  files[i].text.size(), per_byte[i], fastest[i] / 1e6);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: folder_review_bench FOLDER [EXTENSION] [PASSES] [RESULTS]\n");
    return 2;
  }
  if (std::getenv("VX_BENCH_PARSE_ERRORS") != nullptr) spdlog::set_level(spdlog::level::trace);
  const std::string extension = argc > 2 ? argv[2] : "";
  const int passes = argc > 3 ? std::max(1, std::atoi(argv[3])) : 2;
  const auto files = corpus_from(argv[1], extension);
  std::printf("corpus: %s %s\n", argv[1], extension.c_str());
  std::vector<double> fastest(files.size(), 0.0);
  std::ofstream results;
  if (argc > 4) results.open(argv[4], std::ios::binary);
  for (int pass = 1; pass <= passes; ++pass) {
    run_pass(files, pass, fastest, pass == 1 && results.is_open() ? &results : nullptr);
  }
  if (!files.empty()) report_outliers(files, fastest);
  return 0;
}
