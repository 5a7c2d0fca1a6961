// Where the BrightScript grammar spends its prediction: parses each file named on the command
// line from one start rule (scan: translationunit, nesting: nested_complexity, complexity:
// cyclomatic_complexity) with the fast (SLL) stage and, where that gives up, the full-context
// stage, both under the profiling simulator, and prints the decisions that looked furthest
// ahead (total and longest lookahead, rule name, the lines the longest look spanned).
//
//   brightscript_prediction_bench scan|nesting|complexity FILE...
//
// A decision whose total lookahead is far above the file's token count is the one to fix.

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include "BrightScriptLexer.h"
#include "BrightScriptParser.h"
#include "antlr4-runtime.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "prediction_decisions.hpp"

namespace gen = hotspots_lumora::languages::generated;
namespace hl = hotspots_lumora::languages;

namespace {

void start_rule(gen::BrightScriptParser& parser, std::string_view rule) {
  if (rule == "nesting") {
    parser.nested_complexity();
  } else if (rule == "complexity") {
    parser.cyclomatic_complexity();
  } else {
    parser.translationunit();
  }
}

void profile(std::string_view rule, const char* path) {
  const std::string text = vx_bench::file_text(path);
  hl::LenientInputStream input(text);
  gen::BrightScriptLexer lexer(&input);
  lexer.removeErrorListeners();
  antlr4::CommonTokenStream tokens(&lexer);
  tokens.fill();
  gen::BrightScriptParser parser(&tokens);
  parser.removeErrorListeners();
  parser.setErrorHandler(std::make_shared<antlr4::BailErrorStrategy>());
  parser.setProfile(true);
  parser.getInterpreter<antlr4::atn::ParserATNSimulator>()->setPredictionMode(antlr4::atn::PredictionMode::SLL);
  bool reached_end = false;
  std::size_t gave_up_line = 0;
  auto start = std::chrono::steady_clock::now();
  try {
    start_rule(parser, rule);
    reached_end = tokens.LA(1) == antlr4::Token::EOF;
  } catch (const antlr4::ParseCancellationException&) {
    gave_up_line = parser.getCurrentToken()->getLine();
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s: %zu tokens, fast stage %.3f s, %s", path, tokens.size(), seconds,
              reached_end ? "reached the end\n" : "gave up");
  if (!reached_end) std::printf(" at line %zu\n", gave_up_line);
  vx_bench::print_furthest_decisions(parser.getParseInfo().getDecisionInfo(), parser, tokens, 8);
  if (reached_end) return;
  parser.reset();
  parser.setProfile(false);  // a fresh profile for the full-context stage
  parser.setProfile(true);
  parser.setErrorHandler(std::make_shared<antlr4::DefaultErrorStrategy>());
  parser.getInterpreter<antlr4::atn::ParserATNSimulator>()->setPredictionMode(antlr4::atn::PredictionMode::LL);
  start = std::chrono::steady_clock::now();
  start_rule(parser, rule);
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(" full-context stage %.3f s, %zu syntax errors\n", seconds, parser.getNumberOfSyntaxErrors());
  vx_bench::print_furthest_decisions(parser.getParseInfo().getDecisionInfo(), parser, tokens, 8);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s scan|nesting|complexity FILE...\n", argv[0]);
    return 2;
  }
  for (int i = 2; i < argc; ++i) profile(argv[1], argv[i]);
  return 0;
}
