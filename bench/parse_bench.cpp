// Parses every supported file under a folder with the front end and prints files, lines,
// bytes, functions found, seconds, MB/s and lines/s, split into lexing, parsing and walking,
// then the slowest files and every file that costs more than ten times the folder's median
// time per line. With several passes it ends with the same report over each file's fastest
// pass, so that a pause of a loaded machine is not taken for the cost of a file.
//
//   parse_bench [folder] [passes]        (or VX_PARSE_BENCH_DIR / VX_PARSE_BENCH_PASSES)
//
// Without a folder it parses a generated corpus of Java files. The first pass runs with cold
// prediction caches; later passes show the steady state of a long-running server.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "hotspots_lumora/languages/front_end/parse_failure.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/code_extraction.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hl = hotspots_lumora::languages;
namespace fs = std::filesystem;
namespace fa = hotspots_lumora::recommendations::function_arguments;

namespace {

struct SourceFile {
  std::string path;
  std::string text;
};

std::string generated_java_file(int seed) {
  std::ostringstream out;
  out << "package bench.generated;\n\nimport java.util.*;\n\n/** Generated file " << seed << ". */\n";
  out << "public class Generated" << seed << " implements Runnable {\n";
  out << "    private final Map<String, List<Integer>> cache = new HashMap<>();\n";
  out << "    private Runnable task = new Runnable() {\n        public void run() { tick(); }\n    };\n\n";
  out << "    public Generated" << seed << "(int size) {\n        this.size = size;\n    }\n\n";
  for (int m = 0; m < 24; ++m) {
    out << "    @SuppressWarnings(\"unchecked\")\n";
    out << "    public static <T extends Comparable<T>> List<T> method" << m << "(List<T> items, int limit, String... tags)"
        << " throws java.io.IOException {\n";
    out << "        List<T> result = new ArrayList<>();\n";
    out << "        for (int i = 0; i < limit; i++) {\n";
    out << "            if (items.get(i) != null && i % " << (m + 2) << " == 0) {\n";
    out << "                try { result.add(items.get(i)); } catch (RuntimeException e) { log(\"skip {\" + i); }\n";
    out << "            } else if (tags.length > 0) {\n                result.sort((a, b) -> { return a.compareTo(b); });\n";
    out << "            }\n        }\n        // done\n        return result;\n    }\n\n";
  }
  out << "    static class Nested {\n        int value() { return 42; }\n        enum Mode { ON, OFF; boolean on() { return this == ON; } }\n    }\n";
  out << "    public void run() {}\n}\n";
  return out.str();
}

std::vector<SourceFile> generated_corpus() {
  std::vector<SourceFile> files;
  for (int i = 0; i < 200; ++i) files.push_back({"generated/Generated" + std::to_string(i) + ".java", generated_java_file(i)});
  return files;
}

std::vector<SourceFile> corpus_from(const fs::path& root) {
  std::vector<SourceFile> files;
  for (const auto& entry : fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied)) {
    if (!entry.is_regular_file()) continue;
    const std::string path = entry.path().string();
    if (!hl::supports_file_type(path)) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    files.push_back({path, std::move(text)});
  }
  std::sort(files.begin(), files.end(), [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
  return files;
}

double mb_per_s(std::size_t bytes, std::int64_t ns) { return ns > 0 ? (bytes / 1e6) / (ns / 1e9) : 0.0; }

struct FileCost {
  const SourceFile* file;
  std::size_t lines;
  std::int64_t ns;
  bool full_pass;
};

double ns_per_line(const FileCost& c) { return static_cast<double>(c.ns) / static_cast<double>(std::max<std::size_t>(1, c.lines)); }

void print_costly_files(std::vector<FileCost> costs) {
  if (costs.empty()) return;
  std::vector<double> per_line;
  for (const auto& c : costs) per_line.push_back(ns_per_line(c));
  std::nth_element(per_line.begin(), per_line.begin() + per_line.size() / 2, per_line.end());
  const double median = per_line[per_line.size() / 2];
  std::sort(costs.begin(), costs.end(), [](const FileCost& a, const FileCost& b) { return a.ns > b.ns; });
  std::printf("  median  %8.0f ns/line\n", median);
  for (std::size_t i = 0; i < std::min<std::size_t>(5, costs.size()); ++i) {
    const auto& c = costs[i];
    std::printf("  slowest %8.3f s  %7zu lines %9zu bytes %s%s\n", c.ns / 1e9, c.lines, c.file->text.size(),
                c.file->path.c_str(), c.full_pass ? " (full pass)" : "");
  }
  for (const auto& c : costs) {
    if (ns_per_line(c) > 10 * median) {
      std::printf("  costly  %8.0f ns/line (%5.1fx median) %s%s\n", ns_per_line(c), ns_per_line(c) / median,
                  c.file->path.c_str(), c.full_pass ? " (full pass)" : "");
    }
  }
}

std::vector<FileCost> run_pass(const std::vector<SourceFile>& files, int pass) {
  // VX_PARSE_BENCH_TRACE names each file on standard error before it is parsed.
  const bool trace = std::getenv("VX_PARSE_BENCH_TRACE") != nullptr;
  // VX_PARSE_BENCH_DUMP names a file that receives one line per function found (path, name,
  // lines, kind and a hash of the body), then one line per function as a review measures its
  // arguments ("args", path, name, lines, counts), for comparing two builds' results on one folder.
  const char* dump_path = std::getenv("VX_PARSE_BENCH_DUMP");
  std::ofstream dump;
  if (dump_path != nullptr && *dump_path != '\0' && pass == 1) dump.open(dump_path);
  hl::ParseTimings timings;
  std::vector<FileCost> costs;
  std::size_t bytes = 0, lines = 0, functions = 0, failures = 0, full_passes = 0;
  for (const auto& file : files) {
    const auto* row = hl::find_parser_row(hl::extension_of(file.path));
    if (row == nullptr) continue;
    bytes += file.text.size();
    const auto file_lines = static_cast<std::size_t>(std::count(file.text.begin(), file.text.end(), '\n'));
    lines += file_lines;
    hl::ParseTimings one;
    if (trace) std::fprintf(stderr, "parsing %s\n", file.path.c_str());
    try {
      const auto found = row->parse_function->parse(file.path, file.text, &one);
      functions += found.size();
      for (const auto& f : found) {
        if (!dump.is_open()) break;
        dump << file.path << '\t' << f.name << '\t' << f.start_line << '-' << f.end_line << '\t'
             << f.function_type.value_or("") << '\t' << std::hash<std::string>{}(f.body) << '\n';
      }
      // The argument counts as a review measures them: over each function's own source
      // lines, not over the scan's body text.
      if (dump.is_open() && fa::supports_file_type(file.path)) {
        for (const auto& f : hotspots_lumora::recommendations::parsed_fn_to_newline_preserving(file.text, found)) {
          const auto args = fa::function_level(file.path, f).statistics;
          dump << "args\t" << file.path << '\t' << f.name << '\t' << f.start_line << '-' << f.end_line << '\t'
               << args.n_args << '/' << args.n_primitives << '/' << args.n_string_args << '\n';
        }
      }
    } catch (const std::exception& e) {
      ++failures;
      std::fprintf(stderr, "failed: %s: %s\n", file.path.c_str(), e.what());
    }
    timings.lex_ns += one.lex_ns;
    timings.parse_ns += one.parse_ns;
    timings.walk_ns += one.walk_ns;
    if (one.full_pass) ++full_passes;
    costs.push_back({&file, file_lines, one.lex_ns + one.parse_ns + one.walk_ns, one.full_pass});
  }
  const std::int64_t total = timings.lex_ns + timings.parse_ns + timings.walk_ns;
  std::printf("pass %d: files %zu, lines %zu, bytes %zu, functions %zu, failures %zu, full passes %zu\n", pass,
              files.size(), lines, bytes, functions, failures, full_passes);
  std::printf("  total   %8.3f s  %8.2f MB/s  %10.0f lines/s\n", total / 1e9, mb_per_s(bytes, total),
              total > 0 ? lines / (total / 1e9) : 0.0);
  std::printf("  lexing  %8.3f s  %8.2f MB/s\n", timings.lex_ns / 1e9, mb_per_s(bytes, timings.lex_ns));
  std::printf("  parsing %8.3f s  %8.2f MB/s\n", timings.parse_ns / 1e9, mb_per_s(bytes, timings.parse_ns));
  std::printf("  walking %8.3f s  %8.2f MB/s\n", timings.walk_ns / 1e9, mb_per_s(bytes, timings.walk_ns));
  print_costly_files(costs);
  return costs;
}

}  // namespace

int main(int argc, char** argv) {
  const char* dir = argc > 1 ? argv[1] : std::getenv("VX_PARSE_BENCH_DIR");
  const char* passes_text = argc > 2 ? argv[2] : std::getenv("VX_PARSE_BENCH_PASSES");
  const int passes = passes_text != nullptr ? std::max(1, std::atoi(passes_text)) : 2;
  std::vector<SourceFile> files;
  if (dir != nullptr && *dir != '\0') {
    files = corpus_from(dir);
    std::printf("corpus: %s\n", dir);
  } else {
    files = generated_corpus();
    std::printf("corpus: generated Java files\n");
  }
  std::vector<FileCost> fastest;
  for (int pass = 1; pass <= passes; ++pass) {
    auto costs = run_pass(files, pass);
    if (fastest.empty()) {
      fastest = std::move(costs);
    } else {
      for (std::size_t i = 0; i < costs.size() && i < fastest.size(); ++i) fastest[i].ns = std::min(fastest[i].ns, costs[i].ns);
    }
  }
  if (passes > 1) {
    std::int64_t ns = 0;
    std::size_t lines = 0;
    for (const auto& c : fastest) {
      ns += c.ns;
      lines += c.lines;
    }
    std::printf("fastest passes: %.3f s  %10.0f lines/s\n", ns / 1e9, ns > 0 ? lines / (ns / 1e9) : 0.0);
    print_costly_files(std::move(fastest));
  }
  return 0;
}
