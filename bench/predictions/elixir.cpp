// Where the Elixir grammar spends its prediction: parses each file named on the command line
// from one start rule (scan: translationunit, which every function measure parses too;
// assertions: assertion_entry) with the fast (SLL) stage and, where that gives up, the
// full-context stage, both under the profiling simulator, and prints the decisions that
// looked furthest ahead (total and longest lookahead, rule name, the lines the longest look
// spanned).
//
//   prediction_bench elixir-prediction scan|assertions FILE...
//
//   prediction_bench elixir-prediction scan-cost FILE...
//
// parses the files one after another, cold, as the function scan of a folder does (with its own
// predictions), and prints the decisions that took the most processor cycles over them all
// (VX_TRACE_DECISION=N prints each call of N).
//
// A decision whose total lookahead is far above the file's token count is the one to fix.

#include <cstdio>
#include <string_view>

#include "ElixirParser.h"
#include "antlr4-runtime.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/elixir/elixir_bounded_parser.hpp"
#include "hotspots_lumora/languages/elixir/elixir_text_lexer.hpp"
#include "prediction_decisions.hpp"
#include "prediction_profiles.hpp"

namespace gen = hotspots_lumora::languages::generated;
namespace hl = hotspots_lumora::languages;

static int profile(int argc, char** argv) {
  if (argc >= 3 && std::string_view(argv[1]) == "scan-cost") {
    return vx_bench::print_decision_costs_of_files<hl::ElixirTextLexer, gen::ElixirParser, hl::ElixirPredictions>(
        argc, argv, [](gen::ElixirParser& p) { p.translationunit(); });
  }
  return vx_bench::profile_rules_main<hl::ElixirTextLexer, gen::ElixirParser>(
      argc, argv, {{"scan", &gen::ElixirParser::translationunit}, {"assertions", &gen::ElixirParser::assertion_entry}});
}

static const vx_bench::PredictionProfile elixir_profile("elixir-prediction", &profile);
