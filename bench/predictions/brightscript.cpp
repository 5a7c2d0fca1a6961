// Where the BrightScript grammar spends its prediction: parses each file named on the command
// line from one start rule (scan: translationunit, nesting: nested_complexity, complexity:
// cyclomatic_complexity) with the fast (SLL) stage and, where that gives up, the full-context
// stage, both under the profiling simulator, and prints the decisions that looked furthest
// ahead (total and longest lookahead, rule name, the lines the longest look spanned).
//
//   prediction_bench brightscript-block-prediction scan|nesting|complexity FILE...
//
// A decision whose total lookahead is far above the file's token count is the one to fix.
//
//   prediction_bench brightscript-block-prediction compare LIMIT FILE...
//
// Parses each file from the scan and nesting start rules with the parser the measures run
// (block choices predicted from tables) and with the grammar's own prediction, both through
// the two-stage parse, and prints the time of each, their ratio and whether the trees agree;
// a grammar parse past LIMIT seconds is given up. The totals close the output.

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "BrightScriptLexer.h"
#include "BrightScriptParser.h"
#include "antlr4-runtime.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_block_parser.hpp"
#include "prediction_decisions.hpp"
#include "prediction_profiles.hpp"
#include "timed_parse.hpp"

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
  vx_bench::profile_file<gen::BrightScriptLexer, gen::BrightScriptParser>(path,
                                 [rule](gen::BrightScriptParser& p) { start_rule(p, rule); });
}

struct Totals {
  double tables = 0;
  double grammar = 0;
  int differ = 0;
  int given_up = 0;
};

template <class Parser>
vx_bench::TimedParse timed(const std::string& text, std::string_view rule, double limit) {
  if (rule == "nesting") {
    return vx_bench::timed_parse<gen::BrightScriptLexer, Parser>(
        text, [](Parser& p) { return p.nested_complexity(); }, limit);
  }
  return vx_bench::timed_parse<gen::BrightScriptLexer, Parser>(
      text, [](Parser& p) { return p.translationunit(); }, limit);
}

void compare(const char* path, double limit, Totals& totals) {
  const std::string text = vx_bench::file_text(path);
  for (const std::string_view rule : {"scan", "nesting"}) {
    const auto tables = timed<hl::BrightScriptBlockParser>(text, rule, limit);
    const auto grammar = timed<gen::BrightScriptParser>(text, rule, limit);
    const bool same = !grammar.gave_up && tables.tree == grammar.tree;
    totals.tables += tables.seconds;
    totals.grammar += grammar.seconds;
    totals.differ += !grammar.gave_up && !same ? 1 : 0;
    totals.given_up += grammar.gave_up ? 1 : 0;
    std::printf("%s %-7s tables %8.4f s  grammar %8.4f s%s  ratio %7.1f  %s\n", path, std::string(rule).c_str(),
                tables.seconds, grammar.seconds, grammar.gave_up ? " (given up)" : "",
                tables.seconds > 0 ? grammar.seconds / tables.seconds : 0.0,
                grammar.gave_up ? "" : (same ? "same tree" : "TREES DIFFER"));
  }
}

}  // namespace

static int profile(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s scan|nesting|complexity FILE...\n       %s compare LIMIT FILE...\n", argv[0],
                 argv[0]);
    return 2;
  }
  if (std::string_view(argv[1]) == "compare") {
    Totals totals;
    const double limit = std::atof(argv[2]);
    for (int i = 3; i < argc; ++i) compare(argv[i], limit, totals);
    std::printf("total: tables %.3f s, grammar %.3f s, ratio %.1f, trees differ %d, grammar given up %d\n",
                totals.tables, totals.grammar, totals.tables > 0 ? totals.grammar / totals.tables : 0.0,
                totals.differ, totals.given_up);
    return totals.differ == 0 ? 0 : 1;
  }
  for (int i = 2; i < argc; ++i) profile(argv[1], argv[i]);
  return 0;
}

static const vx_bench::PredictionProfile brightscript_profile("brightscript-block-prediction", &profile);
