// Where the JavaScript/TypeScript function-scan grammar (or, with --nesting, the nesting
// grammar as its measure runs it) spends its prediction: parses each file named on the command
// line with the fast (SLL) stage under the profiling simulator and prints whether the fast
// stage reached the end of the file, then the decisions that looked furthest ahead (total and
// longest lookahead, rule name, the lines the longest look spanned).
//
//   prediction_bench ecmascript-scan-prediction [--nesting] FILE...
//
// A decision whose total lookahead is far above the file's token count is the one to fix.

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "ECMAScriptLexer.h"
#include "ECMAScriptNestedComplexityLexer.h"
#include "ECMAScriptParser.h"
#include "antlr4-runtime.h"
#include "hotspots_lumora/languages/ecmascript/ecmascript_listeners.hpp"
#include "prediction_decisions.hpp"
#include "prediction_profiles.hpp"

namespace gen = hotspots_lumora::languages::generated;

namespace {

template <class Lexer, class Parser, class Start>
void profile(const char* path, Start start_rule) {
  const std::string text = vx_bench::file_text(path);
  antlr4::ANTLRInputStream input(text);
  Lexer lexer(&input);
  lexer.removeErrorListeners();
  antlr4::CommonTokenStream tokens(&lexer);
  tokens.fill();
  Parser parser(&tokens);
  parser.removeErrorListeners();
  parser.setErrorHandler(std::make_shared<antlr4::BailErrorStrategy>());
  parser.template getInterpreter<antlr4::atn::ParserATNSimulator>()->setPredictionMode(antlr4::atn::PredictionMode::SLL);
  // The verdict comes from the fast stage as the scan runs it; under the profiling simulator
  // the grammar's predicates that parse a block on their own can end differently.
  bool reached_end = false;
  std::size_t gave_up_line = 0;
  const auto start = std::chrono::steady_clock::now();
  try {
    start_rule(parser);
    reached_end = tokens.LA(1) == antlr4::Token::EOF;
  } catch (const antlr4::ParseCancellationException&) {
    gave_up_line = parser.getCurrentToken()->getLine();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  parser.reset();
  parser.setProfile(true);
  parser.template getInterpreter<antlr4::atn::ParserATNSimulator>()->setPredictionMode(antlr4::atn::PredictionMode::SLL);
  try {
    start_rule(parser);
  } catch (const antlr4::ParseCancellationException&) {
  }
  const auto decisions = parser.getParseInfo().getDecisionInfo();
  std::printf("%s: %zu tokens, %.3f s, fast stage %s", path, tokens.size(), seconds,
              reached_end ? "reached the end" : "gave up");
  if (gave_up_line > 0) {
    // What the full stage makes of it: no errors means the fast stage alone went wrong.
    parser.reset();
    parser.setProfile(false);
    parser.setErrorHandler(std::make_shared<antlr4::DefaultErrorStrategy>());
    parser.template getInterpreter<antlr4::atn::ParserATNSimulator>()->setPredictionMode(antlr4::atn::PredictionMode::LL);
    start_rule(parser);
    std::printf(" at line %zu, full stage: %zu syntax errors", gave_up_line, parser.getNumberOfSyntaxErrors());
  }
  std::printf("\n");
  vx_bench::print_furthest_decisions(decisions, parser, tokens);
}

}  // namespace

static int profile(int argc, char** argv) {
  const bool nesting = argc > 1 && std::string(argv[1]) == "--nesting";
  for (int i = nesting ? 2 : 1; i < argc; ++i) {
    if (nesting) {
      profile<gen::ECMAScriptNestedComplexityLexer, hotspots_lumora::languages::EcmaScriptNestingParser>(
          argv[i], [](auto& p) { return p.method(); });
    } else {
      profile<gen::ECMAScriptLexer, gen::ECMAScriptParser>(argv[i], [](auto& p) { return p.translationunit(); });
    }
  }
  return 0;
}

static const vx_bench::PredictionProfile ecmascript_profile("ecmascript-scan-prediction", &profile);
