#pragma once

// A two-stage parse of a text from a given start rule under a time limit, with its tree printed
// with rule names, and the comparison of a parse entry that marks tokens against the grammar
// parsed as written, file by file over a folder: whether the marks applied (the files with
// braces and none marked are named), whether the two trees agree, and what each cost. A parse
// as written that runs past the time limit is given up (such files are why the marks exist)
// and counted apart.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "veltarion/util/cancellation.hpp"

namespace vx_bench {

struct TimedParse {
  std::string tree;
  double seconds = 0;
  bool gave_up = false;
};

template <class Lexer, class Parser, class Start>
TimedParse timed_parse(const std::string& text, Start start, double limit) {
  TimedParse out;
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
    hotspots_lumora::languages::LenientInputStream input(text);
    Lexer lexer(&input);
    antlr4::CommonTokenStream tokens(&lexer);
    Parser parser(&tokens);
    lexer.removeErrorListeners();
    parser.removeErrorListeners();
    antlr4::BaseErrorListener quiet;
    auto* tree = hotspots_lumora::languages::parse_tree(parser, start, quiet);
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

// Compares the parse entry `marked` with the start rule `written` over the files of `folder`
// ending in `extension`; `marks_any(tokens)` says whether the entry marks any of the lexer's
// tokens of a file, `is_brace(type)` which token types it could mark. Returns 0 when every
// tree agrees.
template <class Lexer, class Parser, class MarksAny, class IsBrace, class Marked, class Written>
int marked_agreement(const char* folder, const char* extension, double limit, MarksAny marks_any, IsBrace is_brace,
                     Marked marked, Written written) {
  std::size_t files = 0, with_marks = 0, agree = 0, differ = 0, gave_up = 0;
  double marked_seconds = 0, written_seconds = 0, slowest_seconds = 0;
  std::string slowest;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file() || entry.path().extension() != extension) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    ++files;
    {
      hotspots_lumora::languages::LenientInputStream input(text);
      Lexer lexer(&input);
      lexer.removeErrorListeners();
      antlr4::CommonTokenStream tokens(&lexer);
      tokens.fill();
      const std::vector<antlr4::Token*> all = tokens.getTokens();
      if (marks_any(all)) {
        ++with_marks;
      } else if (std::any_of(all.begin(), all.end(), [&](antlr4::Token* t) { return is_brace(t->getType()); })) {
        std::printf("no braces marked: %s\n", entry.path().c_str());
      }
    }
    const auto fast = timed_parse<Lexer, Parser>(text, marked, 600);
    const auto slow = timed_parse<Lexer, Parser>(text, written, limit);
    marked_seconds += fast.seconds;
    written_seconds += slow.seconds;
    if (fast.seconds > slowest_seconds) {
      slowest_seconds = fast.seconds;
      slowest = entry.path().string();
    }
    if (slow.gave_up) {
      ++gave_up;
      std::printf("gave up as written after %.1f s (marked %.3f s): %s\n", slow.seconds, fast.seconds,
                  entry.path().c_str());
    } else if (slow.tree == fast.tree) {
      ++agree;
    } else {
      ++differ;
      std::printf("DIFFERENT TREES: %s\n", entry.path().c_str());
    }
  }
  std::printf("files %zu, marked %zu, trees agree %zu, differ %zu, given up as written %zu\n", files, with_marks,
              agree, differ, gave_up);
  std::printf("parse time: with marks %.2f s, as written %.2f s (given-up files at the limit)\n", marked_seconds,
              written_seconds);
  std::printf("slowest with marks: %s %.3f s\n", slowest.c_str(), slowest_seconds);
  return differ == 0 ? 0 : 1;
}

}  // namespace vx_bench
