// Where the PowerShell grammar spends its prediction: parses each file named on the command
// line from one start rule (scan: translationunit, which the function scan, the arguments and
// the cohesion parse; complexity: cyclomatic_complexity_scope; nesting: complexity_scope) with
// the fast (SLL) stage and, where that gives up, the full-context stage, both under the
// profiling simulator, and prints the decisions that looked furthest ahead (total and longest
// lookahead, rule name, the lines the longest look spanned).
//
//   prediction_bench powershell-prediction scan|complexity|nesting FILE...
//
// A decision whose total lookahead is far above the file's token count is the one to fix.

#include <string_view>

#include "PowerShellLexer.h"
#include "PowerShellParser.h"
#include "antlr4-runtime.h"
#include "prediction_decisions.hpp"
#include "prediction_profiles.hpp"

namespace gen = hotspots_lumora::languages::generated;

static int profile(int argc, char** argv) {
  return vx_bench::profile_rules_main<gen::PowerShellLexer, gen::PowerShellParser>(
      argc, argv,
      {{"scan", &gen::PowerShellParser::translationunit},
       {"complexity", &gen::PowerShellParser::cyclomatic_complexity_scope},
       {"nesting", &gen::PowerShellParser::complexity_scope}});
}

static const vx_bench::PredictionProfile powershell_profile("powershell-prediction", &profile);
