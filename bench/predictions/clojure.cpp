// Where the Clojure grammar spends its prediction: parses each file named on the command line
// from `translationunit` (the start rule of the function scan and of every function's measures)
// with the fast (SLL) stage and, where that gives up, the full-context stage, both under the
// profiling simulator, and prints the decisions that looked furthest ahead.
//
//   prediction_bench clojure-form-prediction scan FILE...
//
//   prediction_bench clojure-form-prediction scan-cost FILE...
//
// parses the files one after another in one process, as a cold review of a folder does (with
// the parser's own predictions), and prints the decisions that took the most processor cycles
// over them all; VX_TRACE_DECISION=N prints every call of decision N too.

#include <string_view>

#include "ClojureNamedElementsLexer.h"
#include "ClojureNamedElementsParser.h"
#include "antlr4-runtime.h"
#include "hotspots_lumora/languages/clojure/clojure_predictions.hpp"
#include "prediction_decisions.hpp"
#include "prediction_profiles.hpp"

namespace gen = hotspots_lumora::languages::generated;

static int profile(int argc, char** argv) {
  if (argc >= 3 && std::string_view(argv[1]) == "scan-cost") {
    return vx_bench::print_decision_costs_of_files<gen::ClojureNamedElementsLexer, gen::ClojureNamedElementsParser,
                                                   hotspots_lumora::languages::ClojurePredictions>(
        argc, argv, [](gen::ClojureNamedElementsParser& p) { p.translationunit(); });
  }
  return vx_bench::profile_rules_main<gen::ClojureNamedElementsLexer, gen::ClojureNamedElementsParser>(
      argc, argv, {{"scan", &gen::ClojureNamedElementsParser::translationunit}});
}

static const vx_bench::PredictionProfile clojure_profile("clojure-form-prediction", &profile);
