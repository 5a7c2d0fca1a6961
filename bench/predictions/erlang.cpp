// Where the Erlang grammar spends its prediction: parses each file named on the command line
// from `forms` (the start rule of the function scan and of every measure) with the fast (SLL)
// stage and, where that gives up, the full-context stage, both under the profiling simulator,
// and prints the decisions that looked furthest ahead (total and longest lookahead, rule name,
// the lines the longest look spanned).
//
//   prediction_bench erlang-prediction scan FILE...
//
// A decision whose total lookahead is far above the file's token count is the one to fix.

#include <string_view>

#include "ErlangLexer.h"
#include "ErlangParser.h"
#include "antlr4-runtime.h"
#include "prediction_decisions.hpp"
#include "prediction_profiles.hpp"

namespace gen = hotspots_lumora::languages::generated;

static int profile(int argc, char** argv) {
  return vx_bench::profile_rules_main<gen::ErlangLexer, gen::ErlangParser>(argc, argv,
                                                                           {{"scan", &gen::ErlangParser::forms}});
}

static const vx_bench::PredictionProfile erlang_profile("erlang-prediction", &profile);
