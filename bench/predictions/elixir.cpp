// Where the Elixir grammar spends its prediction: parses each file named on the command line
// from one start rule (scan: translationunit, which every function measure parses too;
// assertions: assertion_entry) with the fast (SLL) stage and, where that gives up, the
// full-context stage, both under the profiling simulator, and prints the decisions that
// looked furthest ahead (total and longest lookahead, rule name, the lines the longest look
// spanned).
//
//   prediction_bench elixir-prediction scan|assertions FILE...
//
// A decision whose total lookahead is far above the file's token count is the one to fix.

#include <cstdio>
#include <string_view>

#include "ElixirParser.h"
#include "antlr4-runtime.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/elixir/elixir_text_lexer.hpp"
#include "prediction_decisions.hpp"
#include "prediction_profiles.hpp"

namespace gen = hotspots_lumora::languages::generated;
namespace hl = hotspots_lumora::languages;

static int profile(int argc, char** argv) {
  return vx_bench::profile_rules_main<hl::ElixirTextLexer, gen::ElixirParser>(
      argc, argv, {{"scan", &gen::ElixirParser::translationunit}, {"assertions", &gen::ElixirParser::assertion_entry}});
}

static const vx_bench::PredictionProfile elixir_profile("elixir-prediction", &profile);
