// The Ruby function-scan parser as the measures run it against the generated parser it stands
// for, over a folder of .rb files: the tree of every whole file and of every function's lines,
// compared node for node (error nodes included) with the number of syntax errors. Every
// difference is printed, then the counts, the time each parser took on the last pass (the
// first warms the prediction caches) and the slowest text. The first pass also prints where
// each text the function scan or the nesting grammar cannot read without the second stage
// first fails (FULL-SCAN, FULL-NESTING), and how many there are; it also holds the nesting
// parse as measured against the same parse with every choice the engine's (DIFFERENT-NESTING).
//
//   ruby_agreement_bench FOLDER [passes] [max-printed]
// Exits 1 when any tree differs. With VX_RUBY_FUNCTIONS=FILE set, the functions the scan
// finds are also written there, one a line: path, name (without its class), first and last
// line, tab-separated; to hold against the definitions Ruby's own parser lists.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <spdlog/spdlog.h>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/ruby/ruby_parsers.hpp"

namespace fs = std::filesystem;
namespace hl = hotspots_lumora::languages;

namespace {

struct Parsed {
  hl::ruby::ScanTree scan;
  double seconds = 0;
};

// Lexing included.
template <class Parse>
Parsed timed(Parse parse, std::string_view text) {
  const auto t0 = std::chrono::steady_clock::now();
  Parsed out{parse(text)};
  out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return out;
}

std::string lines_of(std::string_view text, int first, int last) {
  std::string out;
  int line = 1;
  for (const char c : text) {
    if (line >= first && line <= last) out += c;
    if (c == '\n') ++line;
  }
  return out;
}

struct Text {
  std::string where;
  std::string text;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: ruby_agreement_bench FOLDER [passes] [max-printed]\n");
    return 2;
  }
  spdlog::set_level(spdlog::level::off);
  const int passes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 2;
  long printable = argc > 3 ? std::strtol(argv[3], nullptr, 10) : 20;
  std::vector<fs::path> paths;
  for (const auto& entry : fs::recursive_directory_iterator(argv[1])) {
    if (entry.is_regular_file() && entry.path().extension() == ".rb") paths.push_back(entry.path());
  }
  std::sort(paths.begin(), paths.end());
  std::vector<Text> texts;
  std::size_t files = 0;
  const char* listing_path = std::getenv("VX_RUBY_FUNCTIONS");
  std::ofstream listing;
  if (listing_path != nullptr) listing.open(listing_path);
  for (const auto& path : paths) {
    std::ifstream in(path, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ++files;
    hl::ParsedFunctions functions;
    try {
      functions = hl::parse_function_statistics(path.string(), text);
    } catch (const std::exception&) {
    }
    for (const auto& f : functions) {
      if (listing.is_open()) {
        const auto colons = f.name.rfind("::");
        listing << path.string() << '\t' << (colons == std::string::npos ? f.name : f.name.substr(colons + 2)) << '\t'
                << f.start_line << '\t' << f.end_line << '\n';
      }
      texts.push_back({path.string() + ":" + std::to_string(f.start_line) + " " + f.name,
                       lines_of(text, f.start_line, f.end_line)});
    }
    texts.push_back({path.string(), std::move(text)});
  }
  std::size_t differ = 0;
  for (int pass = 1; pass <= passes; ++pass) {
    double before = 0;
    double after = 0;
    double slowest = 0;
    std::size_t full = 0;
    std::size_t nesting_full = 0;
    const Text* slowest_text = nullptr;
    for (const auto& t : texts) {
      if (pass == 1) {
        const auto nesting = hl::ruby::nesting_tree(t.text);
        if (nesting.full_pass) {
          ++nesting_full;
          std::printf("FULL-NESTING %s: %s\n", t.where.c_str(), nesting.first_error.c_str());
        }
        // the nesting parse as measured against the same parse with every choice the engine's
        const auto engine = hl::ruby::fast_nesting_tree(t.text);
        if (engine.tree != nesting.tree || engine.errors != nesting.errors || engine.full_pass != nesting.full_pass) {
          ++differ;
          if (printable-- > 0) {
            std::printf("DIFFERENT-NESTING %s (errors %zu / %zu)\n  engine   %s\n  measured %s\n", t.where.c_str(),
                        engine.errors, nesting.errors, engine.tree.c_str(), nesting.tree.c_str());
          }
        }
      }
      const Parsed b = timed(hl::ruby::generated_scan_tree, t.text);
      const Parsed a = timed(hl::ruby::scan_tree, t.text);
      before += b.seconds;
      after += a.seconds;
      full += a.scan.full_pass ? 1 : 0;
      if (pass == 1 && a.scan.full_pass) {
        std::printf("FULL-SCAN %s: first stage at %s; %s\n", t.where.c_str(), a.scan.first_stage_stop.c_str(),
                    a.scan.first_error.c_str());
      }
      if (a.seconds > slowest) {
        slowest = a.seconds;
        slowest_text = &t;
      }
      if (pass > 1 || (b.scan.tree == a.scan.tree && b.scan.errors == a.scan.errors)) continue;
      ++differ;
      if (printable-- > 0) {
        std::printf("DIFFERENT %s (errors %zu / %zu)\n  generated %s\n  measured  %s\n", t.where.c_str(), b.scan.errors,
                    a.scan.errors, b.scan.tree.c_str(), a.scan.tree.c_str());
      }
    }
    std::printf("pass %d: %zu files, %zu texts, %zu different, %zu with the full-context pass (nesting %zu); "
                "generated %.3f s, measured %.3f s (%.2fx); slowest %s %.1f ms\n",
                pass, files, texts.size(), differ, full, nesting_full, before, after, after > 0 ? before / after : 0.0,
                slowest_text != nullptr ? slowest_text->where.c_str() : "-", slowest * 1e3);
  }
  return differ == 0 ? 0 : 1;
}
