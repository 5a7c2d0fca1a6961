// Where the Tcl grammar spends its prediction: parses each file named on the command line from
// one start rule (scan: translationunit, complexity: cyclomatic_complexity_scope, nesting:
// complexity_scope) with the fast (SLL) stage and, where that gives up, the full-context
// stage, both under the profiling simulator, and prints the decisions that looked furthest
// ahead (total and longest lookahead, rule name, the lines the longest look spanned).
//
//   prediction_bench tcl-declaration-prediction scan|nesting|complexity FILE...
//
// A decision whose total lookahead is far above the file's token count is the one to fix.

#include <cstdio>
#include <string_view>

#include "TclParser.h"
#include "antlr4-runtime.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/tcl/tcl_words.hpp"
#include "prediction_decisions.hpp"
#include "prediction_profiles.hpp"

namespace gen = hotspots_lumora::languages::generated;

static int profile(int argc, char** argv) {
  return vx_bench::profile_rules_main<hotspots_lumora::languages::tcl::TclTextLexer, gen::TclParser>(
      argc, argv,
      {{"scan", &gen::TclParser::translationunit},
       {"nesting", &gen::TclParser::complexity_scope},
       {"complexity", &gen::TclParser::cyclomatic_complexity_scope}});
}

static const vx_bench::PredictionProfile tcl_profile("tcl-declaration-prediction", &profile);
