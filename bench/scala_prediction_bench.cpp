// Where the Scala function-scan grammar spends its prediction: parses each file named on the
// command line from `translationunit` (as written, without the closing-brace marks) with the
// fast (SLL) stage and, where that gives up, the full-context stage, both under the profiling
// simulator, and prints the decisions that looked furthest ahead.
//
//   scala_prediction_bench scan FILE...

#include <string_view>

#include "ScalaLexer.h"
#include "ScalaParser.h"
#include "antlr4-runtime.h"
#include "prediction_decisions.hpp"

namespace gen = hotspots_lumora::languages::generated;

int main(int argc, char** argv) {
  return vx_bench::profile_files_main<gen::ScalaLexer, gen::ScalaParser>(
      argc, argv, "scan", [](gen::ScalaParser& parser, std::string_view /*rule*/) { parser.translationunit(); });
}
