// The Kotlin parse entry that marks braces against the grammar parsed as written, file by file
// over a folder of real code (see timed_parse.hpp).
//
//   build/bench/kotlin_marked_scan_bench FOLDER [SECONDS-PER-FILE]

#include <cstdio>
#include <cstdlib>

#include "KotlinLexer.h"
#include "KotlinParser.h"
#include "hotspots_lumora/languages/kotlin/kotlin_translationunit.hpp"
#include "timed_parse.hpp"

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: kotlin_marked_scan_bench FOLDER [SECONDS-PER-FILE]\n");
    return 2;
  }
  return vx_bench::marked_agreement<gen::KotlinLexer, gen::KotlinParser>(
      argv[1], ".kt", argc > 2 ? std::atof(argv[2]) : 5.0,
      [](const auto& tokens) { return hl::brace_marks(tokens).any(); },
      [](std::size_t type) {
        return type == gen::KotlinParser::LeftBrace || type == gen::KotlinParser::RightBrace;
      },
      hl::kotlin_translationunit, [](gen::KotlinParser& p) { return p.translationunit(); });
}
