// Where the Erlang grammar spends its prediction: parses each file named on the command line
// from `forms` (the start rule of the function scan and of every measure) with the fast (SLL)
// stage and, where that gives up, the full-context stage, both under the profiling simulator,
// and prints the decisions that looked furthest ahead (total and longest lookahead, rule name,
// the lines the longest look spanned).
//
//   prediction_bench erlang-prediction scan FILE...
//
// A decision whose total lookahead is far above the file's token count is the one to fix.
//
//   prediction_bench erlang-prediction scan-cost FILE...
//
// parses the files one after another in one process, as a cold review of a folder does (with
// the parser's own predictions), and prints the decisions that took the most processor cycles
// over them all; VX_TRACE_DECISION=N prints every call of decision N too.

#include <string_view>

#include "ErlangLexer.h"
#include "ErlangParser.h"
#include "antlr4-runtime.h"
#include "hotspots_lumora/languages/erlang/erlang_predictions.hpp"
#include "prediction_decisions.hpp"
#include "prediction_profiles.hpp"

namespace gen = hotspots_lumora::languages::generated;

static int profile(int argc, char** argv) {
  if (argc >= 3 && std::string_view(argv[1]) == "scan-cost") {
    return vx_bench::print_decision_costs_of_files<gen::ErlangLexer, gen::ErlangParser,
                                                   hotspots_lumora::languages::ErlangPredictions>(
        argc, argv, [](gen::ErlangParser& p) { p.forms(); });
  }
  return vx_bench::profile_rules_main<gen::ErlangLexer, gen::ErlangParser>(argc, argv,
                                                                           {{"scan", &gen::ErlangParser::forms}});
}

static const vx_bench::PredictionProfile erlang_profile("erlang-prediction", &profile);
