// The Kotlin parse entry that marks braces against the grammar parsed as written,
// file by file over a folder of real code: whether the marks applied (the files with braces
// and none marked are named), whether the two trees agree, and what each cost. A parse as written that runs past the time limit is given up
// (such files are why the marks exist) and counted apart.
//
//   build/bench/kotlin_marked_scan_bench FOLDER [SECONDS-PER-FILE]

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "KotlinLexer.h"
#include "KotlinParser.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_translationunit.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;
namespace fs = std::filesystem;

namespace {

struct Outcome {
  std::string tree;
  double seconds = 0;
  bool gave_up = false;
};

// Parses `text` with the two-stage parse from `start` and prints the tree with rule names.
template <class Start>
Outcome parse(const std::string& text, Start start, double limit) {
  Outcome out;
  const auto token = veltarion::util::current_token();
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  std::thread watchdog([&] {
    std::unique_lock lock(m);
    if (!cv.wait_for(lock, std::chrono::duration<double>(limit), [&] { return done; })) token->cancel();
  });
  const auto t0 = std::chrono::steady_clock::now();
  try {
    hl::LenientInputStream input(text);
    gen::KotlinLexer lexer(&input);
    antlr4::CommonTokenStream tokens(&lexer);
    gen::KotlinParser parser(&tokens);
    lexer.removeErrorListeners();
    parser.removeErrorListeners();
    antlr4::BaseErrorListener quiet;
    auto* tree = hl::parse_tree(parser, start, quiet);
    out.tree = tree->toStringTree(&parser);
  } catch (const std::exception&) {
    out.gave_up = true;
  }
  out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  {
    std::lock_guard lock(m);
    done = true;
  }
  cv.notify_one();
  watchdog.join();
  token->clear();
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: kotlin_marked_scan_bench FOLDER [SECONDS-PER-FILE]\n");
    return 2;
  }
  const double limit = argc > 2 ? std::atof(argv[2]) : 5.0;
  std::size_t files = 0, marked = 0, agree = 0, differ = 0, gave_up = 0;
  double marked_seconds = 0, written_seconds = 0;
  for (const auto& entry : fs::recursive_directory_iterator(argv[1])) {
    if (!entry.is_regular_file() || entry.path().extension() != ".kt") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    ++files;
    {
      hl::LenientInputStream input(text);
      gen::KotlinLexer lexer(&input);
      lexer.removeErrorListeners();
      antlr4::CommonTokenStream tokens(&lexer);
      tokens.fill();
      const std::vector<antlr4::Token*> all = tokens.getTokens();
      const auto m = hl::brace_marks(all);
      if (m.any()) {
        ++marked;
      } else if (std::any_of(all.begin(), all.end(), [](antlr4::Token* t) {
                   return t->getType() == gen::KotlinParser::LeftBrace || t->getType() == gen::KotlinParser::RightBrace;
                 })) {
        std::printf("no braces marked: %s\n", entry.path().c_str());
      }
    }
    const Outcome fast = parse(text, hl::kotlin_translationunit, 600);
    const Outcome written = parse(text, [](gen::KotlinParser& p) { return p.translationunit(); }, limit);
    marked_seconds += fast.seconds;
    written_seconds += written.seconds;
    if (written.gave_up) {
      ++gave_up;
      std::printf("gave up as written after %.1f s (marked %.3f s): %s\n", written.seconds, fast.seconds,
                  entry.path().c_str());
    } else if (written.tree == fast.tree) {
      ++agree;
    } else {
      ++differ;
      std::printf("DIFFERENT TREES: %s\n", entry.path().c_str());
    }
  }
  std::printf("files %zu, marked %zu, trees agree %zu, differ %zu, given up as written %zu\n", files, marked, agree,
              differ, gave_up);
  std::printf("parse time: with marks %.2f s, as written %.2f s (given-up files at the limit)\n", marked_seconds,
              written_seconds);
  return differ == 0 ? 0 : 1;
}
