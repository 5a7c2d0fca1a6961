// Where the Scala function-scan grammar spends its prediction: parses each file named on the
// command line from `translationunit` (as written, without the closing-brace marks) with the
// fast (SLL) stage and, where that gives up, the full-context stage, both under the profiling
// simulator, and prints the decisions that looked furthest ahead.
//
//   prediction_bench scala-scan-prediction scan FILE...
//
//   prediction_bench scala-scan-prediction scan-cost FILE...
//
// parses each file once, cold, as the function scan does (with its closing-brace marks and
// its own predictions) and prints the decisions that took the most processor cycles.

#include <string_view>

#include "ScalaLexer.h"
#include "ScalaParser.h"
#include "antlr4-runtime.h"
#include "hotspots_lumora/languages/scala/scala_scan_parser.hpp"
#include "hotspots_lumora/languages/scala/scala_translationunit.hpp"
#include "prediction_decisions.hpp"
#include "prediction_profiles.hpp"

namespace gen = hotspots_lumora::languages::generated;

static int profile(int argc, char** argv) {
  if (argc >= 3 && std::string_view(argv[1]) == "scan-cost") {
    for (int i = 2; i < argc; ++i) {
      vx_bench::print_decision_costs<gen::ScalaLexer, gen::ScalaParser, hotspots_lumora::languages::ScalaScanPredictions>(
          argv[i], [](gen::ScalaParser& p) { hotspots_lumora::languages::scala_translationunit(p); });
    }
    return 0;
  }
  return vx_bench::profile_files_main<gen::ScalaLexer, gen::ScalaParser>(
      argc, argv, "scan", [](gen::ScalaParser& parser, std::string_view /*rule*/) { parser.translationunit(); });
}

static const vx_bench::PredictionProfile scala_profile("scala-scan-prediction", &profile);
