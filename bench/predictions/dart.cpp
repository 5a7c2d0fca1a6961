// Where the Dart grammar spends its prediction: parses each file named on the command line
// from one start rule (scan: compilationUnit, the function scan and cohesion; signature:
// functionMethodLevelScope; complexity: cyclomatic_complexity; nesting:
// nested_complexity_entry; assertions: assertion_scope) with the fast (SLL) stage and, where
// that gives up, the full-context stage, both under the profiling simulator, and prints the
// decisions that looked furthest ahead (total and longest lookahead, rule name, the lines the
// longest look spanned). The measures parse one function's text: give them a function body.
//
//   prediction_bench dart-scan-prediction scan|signature|complexity|nesting|assertions FILE...
//
// A decision whose total lookahead is far above the file's token count is the one to fix.
//
//   prediction_bench dart-scan-prediction scan-cost FILE...
//
// parses each file once, cold, from compilationUnit with the function scan's own predictions
// and prints the decisions that took the most processor cycles.

#include <cstdio>
#include <string_view>

#include "Dart2Lexer.h"
#include "Dart2Parser.h"
#include "antlr4-runtime.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/dart/dart_bounded_parser.hpp"
#include "prediction_decisions.hpp"
#include "prediction_profiles.hpp"

namespace gen = hotspots_lumora::languages::generated;

static int profile(int argc, char** argv) {
  if (argc >= 3 && std::string_view(argv[1]) == "scan-cost") {
    for (int i = 2; i < argc; ++i) {
      vx_bench::print_decision_costs<gen::Dart2Lexer, gen::Dart2Parser,
                                     hotspots_lumora::languages::DartScanPredictions>(
          argv[i], [](gen::Dart2Parser& p) { p.compilationUnit(); });
    }
    return 0;
  }
  return vx_bench::profile_rules_main<gen::Dart2Lexer, gen::Dart2Parser>(
      argc, argv,
      {{"scan", &gen::Dart2Parser::compilationUnit},
       {"signature", &gen::Dart2Parser::functionMethodLevelScope},
       {"complexity", &gen::Dart2Parser::cyclomatic_complexity},
       {"nesting", &gen::Dart2Parser::nested_complexity_entry},
       {"assertions", &gen::Dart2Parser::assertion_scope}});
}

static const vx_bench::PredictionProfile dart_profile("dart-scan-prediction", &profile);
