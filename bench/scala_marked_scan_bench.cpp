// The Scala parse entry that marks closing braces against the grammar parsed as written, file
// by file over a folder of real code (see timed_parse.hpp).
//
//   build/bench/scala_marked_scan_bench FOLDER [SECONDS-PER-FILE]

#include <cstdio>
#include <cstdlib>

#include "ScalaLexer.h"
#include "ScalaParser.h"
#include "hotspots_lumora/languages/scala/scala_translationunit.hpp"
#include "timed_parse.hpp"

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: scala_marked_scan_bench FOLDER [SECONDS-PER-FILE]\n");
    return 2;
  }
  return vx_bench::marked_agreement<gen::ScalaLexer, gen::ScalaParser>(
      argv[1], ".scala", argc > 2 ? std::atof(argv[2]) : 5.0,
      [](const auto& tokens) { return !hl::block_end_marks(tokens).empty(); },
      [](std::size_t type) { return type == gen::ScalaParser::RightBrace; }, hl::scala_translationunit,
      [](gen::ScalaParser& p) { return p.translationunit(); });
}
