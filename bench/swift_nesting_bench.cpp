// The Swift nesting parser against the generated parser run by the engine alone, over the
// whole text and every function body of a folder of .swift files: whether their trees agree,
// how many texts each sends to the full-context pass, and what each costs in all and on its
// slowest text.
//
//   build/bench/swift_nesting_bench FOLDER

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>

#include "SwiftNestedComplexityLexer.h"
#include "SwiftNestedComplexityParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/swift/swift_nesting_parser.hpp"

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;
namespace fs = std::filesystem;

namespace {

struct Outcome {
  std::string tree;
  bool full_pass = false;
  double seconds = 0;
};

// Runs one text through a fresh lexer, token stream and Parser, starting at the rule `method`. The
// lambda takes the generated parser by reference, so Parser must be that class or derive from it.
// Both sides of the comparison therefore start from the same rule.
template <class Parser>
Outcome parse(const std::string& text) {
  Outcome out;
  const auto t0 = std::chrono::steady_clock::now();
  hl::LenientInputStream input(text);
  gen::SwiftNestedComplexityLexer lexer(&input);
  antlr4::CommonTokenStream tokens(&lexer);
  Parser parser(&tokens);
  lexer.removeErrorListeners();
  parser.removeErrorListeners();
  antlr4::BaseErrorListener quiet;
  auto* tree = hl::parse_tree(parser, [](gen::SwiftNestedComplexityParser& p) { return p.method(); }, quiet,
                              &out.full_pass);
  // The clock stops before the tree is printed, so the time covers lexing, set-up and parsing but
  // not toStringTree. The printing must happen here because the parser owns the tree's nodes and
  // is destroyed on return; only the string leaves.
  out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  out.tree = tree->toStringTree(&parser);
  return out;
}

struct Tally {
  std::size_t full = 0;
  double seconds = 0;
  double slowest = 0;
  std::string slowest_text;

  void add(const Outcome& o, const std::string& where) {
    full += o.full_pass ? 1 : 0;
    seconds += o.seconds;
    // A tie keeps the earlier text, and the name stays empty if nothing was added.
    if (o.seconds > slowest) {
      slowest = o.seconds;
      slowest_text = where;
    }
  }
  void print(const char* name) const {
    // Times are held in seconds; 0.0125 prints as 12.5 ms.
    std::printf("%-16s %8.3f s, full-context texts %zu, slowest %.1f ms (%s)\n", name, seconds, full, slowest * 1e3,
                slowest_text.c_str());
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: swift_nesting_bench FOLDER\n");
    return 2;
  }
  spdlog::set_level(spdlog::level::off);
  std::size_t texts = 0, differ = 0;
  Tally shortcut, engine;
  for (const auto& entry : fs::recursive_directory_iterator(argv[1])) {
    if (!entry.is_regular_file() || entry.path().extension() != ".swift") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    std::vector<std::string> lines;
    std::istringstream split(text);
    for (std::string line; std::getline(split, line);) lines.push_back(line);
    // The whole file is the first entry, so a file with three functions found counts as four
    // texts.
    std::vector<std::pair<std::string, std::string>> bodies{{entry.path().string(), text}};
    for (const auto& f : hl::parse_function_statistics(entry.path().string(), text)) {
      std::string body;
      // Line numbers start at 1 and the end is inclusive: 3 to 5 takes lines[2] to lines[4]. An
      // end past the last line is cut off there. Every line gets a newline back, since getline
      // removed it.
      for (int i = f.start_line; i <= f.end_line && i <= static_cast<int>(lines.size()); ++i) body += lines[i - 1] + "\n";
      bodies.emplace_back(entry.path().string() + ":" + f.name, std::move(body));
    }
    for (const auto& [where, body] : bodies) {
      ++texts;
      const Outcome fast = parse<hl::swift::SwiftNestingParser>(body);
      const Outcome plain = parse<gen::SwiftNestedComplexityParser>(body);
      shortcut.add(fast, where);
      engine.add(plain, where);
      // The printed form holds rule names and token texts, not positions, so trees that differ
      // only in positions count as equal.
      if (fast.tree != plain.tree) {
        ++differ;
        std::printf("DIFFERENT TREES: %s\n", where.c_str());
      }
    }
  }
  std::printf("texts %zu (files and function bodies), trees differ %zu\n", texts, differ);
  shortcut.print("nesting parser");
  engine.print("engine alone");
  // A folder without .swift files also returns 0; 2 is kept for a missing argument.
  return differ == 0 ? 0 : 1;
}
