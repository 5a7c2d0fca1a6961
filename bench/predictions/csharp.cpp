// Where the C# grammars spend their prediction: parses each file named on the command line with
// the function scan (scan: translationunit) or the cohesion grammar (cohesion: translationunit)
// in the fast (SLL) stage and, where that gives up, the full-context stage, both under the
// profiling simulator, and prints the decisions that looked furthest ahead.
//
//   prediction_bench csharp-scan-prediction scan|cohesion FILE...
//
// A decision whose total lookahead is far above the file's token count is the one to fix.
// With `scan-cost` it parses the files one after another, cold, with the scan as the measures
// run it (its own predictions, bodies passed over) and prints the decisions that cost the most
// cycles over them all:
//
//   prediction_bench csharp-scan-prediction scan-cost FILE...

#include <cstdio>
#include <string_view>

#include "CSharpCohesionLexer.h"
#include "CSharpCohesionParser.h"
#include "CSharpMicroLexer.h"
#include "CSharpMicroParser.h"
#include "antlr4-runtime.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/csharp/csharp_scan_parser.hpp"
#include "prediction_decisions.hpp"
#include "prediction_profiles.hpp"

namespace gen = hotspots_lumora::languages::generated;

static int profile(int argc, char** argv) {
  if (argc >= 3 && std::string_view(argv[1]) == "scan-cost") {
    return vx_bench::print_decision_costs_of_files<gen::CSharpMicroLexer, gen::CSharpMicroParser,
                                                   hotspots_lumora::languages::CSharpScanPredictions>(
        argc, argv, [](gen::CSharpMicroParser& p) { p.translationunit(); });
  }
  if (argc > 1 && std::string_view(argv[1]) == "cohesion") {
    return vx_bench::profile_files_main<gen::CSharpCohesionLexer, gen::CSharpCohesionParser>(
        argc, argv, "scan|cohesion", [](gen::CSharpCohesionParser& p, std::string_view) { p.translationunit(); });
  }
  return vx_bench::profile_files_main<gen::CSharpMicroLexer, gen::CSharpMicroParser>(
      argc, argv, "scan|cohesion", [](gen::CSharpMicroParser& p, std::string_view) { p.translationunit(); });
}

static const vx_bench::PredictionProfile csharp_profile("csharp-scan-prediction", &profile);
