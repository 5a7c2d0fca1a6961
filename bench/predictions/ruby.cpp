// Where the Ruby grammars spend their prediction: parses each file named on the command line,
// lexed as the measures lex it (the scan: its own lexer's tokens with the openers it cannot
// afford closed, as the function scan reads them), from one grammar's start rule (scan: the
// function scan's prog; nesting: the nesting grammar's method) with the fast (SLL) stage and,
// where that gives up, the full-context stage, both under the profiling simulator (the
// engine's own predictions), and prints the decisions that looked furthest ahead.
//
//   prediction_bench ruby-scan-prediction scan|nesting FILE...
//
// A decision whose total lookahead is far above the file's token count is the one to fix.
//
//   prediction_bench ruby-scan-prediction scan-cost|nesting-cost FILE...
//
// parses the files one after another, cold, in the fast stage with the parser's own predictions (those the
// measures run) and prints the decisions that took the most processor cycles; with
// VX_TRACE_DECISION=N, every call of decision N too (line, next two tokens, answer, cost); with
// VX_TRACE_DECISION=slow, every call of any decision that took over 0.3M cycles; with VX_TRACE_DECISION=all, every
// call of every decision.
//
//   prediction_bench ruby-scan-prediction scan-trees FILE...
//
// says for each file whether the function scan's two-stage parse gives the generated parser's
// tree, and prints both where they differ (the engine's always with VX_PRINT_TREES set).

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "RubyMicroParser.h"
#include "RubyNestedComplexityParser.h"
#include "hotspots_lumora/languages/ruby/ruby_lexers.hpp"
#include "hotspots_lumora/languages/ruby/ruby_literals.hpp"
#include "hotspots_lumora/languages/ruby/ruby_parsers.hpp"
#include "hotspots_lumora/languages/ruby/ruby_scan_trees.hpp"
#include "prediction_decisions.hpp"
#include "prediction_profiles.hpp"

namespace hl = hotspots_lumora::languages;
namespace gen = hl::generated;

namespace {

// The decision costs of each file from argv[2] on, with the predictions the measures run, each
// file over the caches the ones before it built (as a cold review of a folder runs), and the
// costliest decisions over them all.
template <class Lexer, class Parser, class Predictions, class Start>
int print_costs(int argc, char** argv, Start start) {
  return vx_bench::print_decision_costs_of_files<Lexer, Parser, Predictions>(argc, argv, start, 40);
}

}  // namespace

static int profile(int argc, char** argv) {
  const std::string_view mode = argc >= 3 ? argv[1] : "";
  if (mode == "scan-cost") {
    return print_costs<hl::RubyMicroTextLexer, gen::RubyMicroParser,
                       hl::ruby::LineChoicePredictions<hl::ruby::ScanLineWords, false>>(
        argc, argv, [](gen::RubyMicroParser& p) { p.prog(); });
  }
  if (mode == "nesting-cost") {
    return print_costs<hl::RubyNestedComplexityTextLexer, gen::RubyNestedComplexityParser,
                       hl::ruby::LineChoicePredictions<hl::ruby::NestingLineWords, true>>(
        argc, argv, [](gen::RubyNestedComplexityParser& p) { p.method(); });
  }
  if (mode == "scan-trees") {
    for (int i = 2; i < argc; ++i) {
      const std::string text = vx_bench::file_text(argv[i]);
      const auto own = vx_test::ruby_scan_tree(text);
      const auto engine = vx_test::ruby_generated_scan_tree(text);
      const bool same = own.tree == engine.tree && own.errors == engine.errors && own.full_pass == engine.full_pass;
      std::printf("%s: %s, %s", argv[i], same ? "same trees" : "trees differ",
                  own.full_pass ? "full-context pass" : "first stage");
      if (own.full_pass) std::printf(", first stage gave up at %s", own.first_stage_stop.c_str());
      std::printf("\n");
      if (!same) std::printf("  own:    %s\n", own.tree.c_str());
      if (!same || std::getenv("VX_PRINT_TREES") != nullptr) std::printf("  engine: %s\n", engine.tree.c_str());
    }
    return 0;
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s scan|nesting|scan-cost|nesting-cost|scan-trees FILE...\n", argv[0]);
    return 2;
  }
  const std::string_view rule = argv[1];
  for (int i = 2; i < argc; ++i) {
    if (rule == "nesting") {
      vx_bench::profile_file<hl::RubyNestedComplexityTextLexer, gen::RubyNestedComplexityParser>(
          argv[i], [](auto& p) { p.method(); });
    } else {
      // The tokens the function scan reads: its own lexer's, with the openers it cannot afford closed.
      vx_bench::profile_file<hl::RubyScanLexer, gen::RubyMicroParser>(
          argv[i], [](auto& p) { p.prog(); }, vx_bench::ProfiledTokens::as_parsed);
    }
  }
  return 0;
}

static const vx_bench::PredictionProfile ruby_profile("ruby-scan-prediction", &profile);
