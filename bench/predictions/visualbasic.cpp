// Where the Visual Basic grammars spend their prediction: parses each file named on the command
// line with the function-scan parser (scan: translationunit, with the full-context lambda
// decision of the scan, argument and cohesion rows) or the nesting grammar (nesting: method)
// in the fast (SLL) stage and, where that gives up, the full-context stage, both under the
// profiling simulator, and prints the line where the fast stage gave up and the decisions that
// looked furthest ahead.
//
//   prediction_bench visualbasic-scan-prediction scan|nesting FILE...
//
// A decision whose total lookahead is far above the file's token count is the one to fix.

#include <cstdio>
#include <string_view>

#include "VisualBasicLexer.h"
#include "VisualBasicNestedComplexityLexer.h"
#include "VisualBasicNestedComplexityParser.h"
#include "antlr4-runtime.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_parser.hpp"
#include "prediction_decisions.hpp"
#include "prediction_profiles.hpp"

namespace gen = hotspots_lumora::languages::generated;
namespace hl = hotspots_lumora::languages;

static int profile(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "nesting") {
    return vx_bench::profile_files_main<gen::VisualBasicNestedComplexityLexer, gen::VisualBasicNestedComplexityParser>(
        argc, argv, "scan|nesting", [](gen::VisualBasicNestedComplexityParser& p, std::string_view) { p.method(); });
  }
  return vx_bench::profile_files_main<gen::VisualBasicLexer, hl::VisualBasicScanParser>(
      argc, argv, "scan|nesting", [](hl::VisualBasicScanParser& p, std::string_view) { p.translationunit(); });
}

static const vx_bench::PredictionProfile visualbasic_profile("visualbasic-scan-prediction", &profile);
