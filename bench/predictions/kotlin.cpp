// Where the Kotlin full grammar (function scan, arguments, cohesion) spends its prediction:
// parses each file named on the command line through the parse entry with the fast (SLL)
// stage, and where that gives up, with the full-context stage, both under the profiling
// simulator, and prints the decisions that looked furthest ahead (total and longest lookahead,
// rule name, the lines the longest look spanned).
//
//   prediction_bench kotlin-scan-prediction FILE...
//
// A decision whose total lookahead is far above the file's token count is the one to fix.
//
//   prediction_bench kotlin-scan-prediction scan-cost FILE...
//
// parses the files one after another in one process, as a cold review of a folder does (with
// the scan's own predictions), and prints the decisions that took the most processor cycles
// over them all; VX_TRACE_DECISION=N prints every call of decision N too.

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "KotlinLexer.h"
#include "KotlinParser.h"
#include "antlr4-runtime.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_scan_parser.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_translationunit.hpp"
#include "prediction_decisions.hpp"
#include "prediction_profiles.hpp"

namespace gen = hotspots_lumora::languages::generated;
namespace hl = hotspots_lumora::languages;

namespace {

void profile(const char* path) {
  const std::string text = vx_bench::file_text(path);
  hl::LenientInputStream input(text);
  gen::KotlinLexer lexer(&input);
  lexer.removeErrorListeners();
  antlr4::CommonTokenStream tokens(&lexer);
  tokens.fill();
  gen::KotlinParser parser(&tokens);
  parser.removeErrorListeners();
  parser.setErrorHandler(std::make_shared<antlr4::BailErrorStrategy>());
  parser.setProfile(true);
  parser.getInterpreter<antlr4::atn::ParserATNSimulator>()->setPredictionMode(antlr4::atn::PredictionMode::SLL);
  bool reached_end = false;
  std::size_t gave_up_line = 0;
  auto start = std::chrono::steady_clock::now();
  try {
    hl::kotlin_translationunit(parser);
    reached_end = tokens.LA(1) == antlr4::Token::EOF;
  } catch (const antlr4::ParseCancellationException&) {
    gave_up_line = parser.getCurrentToken()->getLine();
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s: %zu tokens, fast stage %.3f s, %s", path, tokens.size(), seconds,
              reached_end ? "reached the end\n" : "gave up");
  if (gave_up_line > 0) std::printf(" at line %zu\n", gave_up_line);
  vx_bench::print_furthest_decisions(parser.getParseInfo().getDecisionInfo(), parser, tokens, 8);
  if (reached_end) return;
  parser.reset();
  parser.setProfile(false);  // a fresh profile for the full-context stage
  parser.setProfile(true);
  parser.setErrorHandler(std::make_shared<antlr4::DefaultErrorStrategy>());
  parser.getInterpreter<antlr4::atn::ParserATNSimulator>()->setPredictionMode(antlr4::atn::PredictionMode::LL);
  start = std::chrono::steady_clock::now();
  hl::kotlin_translationunit(parser);
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(" full-context stage %.3f s, %zu syntax errors\n", seconds, parser.getNumberOfSyntaxErrors());
  vx_bench::print_furthest_decisions(parser.getParseInfo().getDecisionInfo(), parser, tokens, 8);
}

}  // namespace

static int profile(int argc, char** argv) {
  if (argc >= 3 && std::string_view(argv[1]) == "scan-cost") {
    return vx_bench::print_decision_costs_of_files<gen::KotlinLexer, gen::KotlinParser, hl::KotlinScanPredictions>(
        argc, argv, [](gen::KotlinParser& p) { hl::kotlin_translationunit(p); });
  }
  for (int i = 1; i < argc; ++i) profile(argv[i]);
  return 0;
}

static const vx_bench::PredictionProfile kotlin_profile("kotlin-scan-prediction", &profile);
