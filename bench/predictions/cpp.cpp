// Where the C and C++ function scan spends its prediction: scans each file named on the command
// line as the function scan does (its own lexer's tokens, the openers it cannot afford closed;
// the fast stage with every decision predicted the fast way; where that fails, again with full
// context at the construct decisions; where that fails too, the driver's full-context pass),
// and prints which stage took each file, the time of each stage, and the decisions predicted
// with full context: how often, for how long, and how far they looked. A last block sums the
// decisions over every file.
//
//   prediction_bench cpp-micro-prediction FILE...

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "CppMicroLexer.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/cpp/cpp_micro_parser.hpp"
#include "hotspots_lumora/languages/cpp/cpp_lexers.hpp"
#include "hotspots_lumora/languages/prediction/unmatched_openers.hpp"
#include "prediction_decisions.hpp"
#include "prediction_profiles.hpp"

namespace hl = hotspots_lumora::languages;
namespace gen = hl::generated;

namespace {

using Clock = std::chrono::steady_clock;

struct DecisionCost {
  long long calls = 0;
  double seconds = 0;
  long long look = 0;
  long long longest = 0;
};

// By stage (1 fast, 2 full context at the construct decisions, 3 full-context pass), then decision.
std::map<std::pair<int, std::size_t>, DecisionCost>& costs() {
  static std::map<std::pair<int, std::size_t>, DecisionCost> all;
  return all;
}

// The scan's predictions, timing every decision predicted with full context.
class TimedPredictions : public hl::CppMicroPredictions {
 public:
  using CppMicroPredictions::CppMicroPredictions;

  std::size_t adaptivePredict(antlr4::TokenStream* input, std::size_t decision,
                              antlr4::ParserRuleContext* outer_context) override {
    if (stage == 0) return CppMicroPredictions::adaptivePredict(input, decision, outer_context);
    const auto begin = Clock::now();
    const std::size_t alt = CppMicroPredictions::adaptivePredict(input, decision, outer_context);
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    // Only the decisions that took long enough to have read far.
    if (seconds > 2e-6) {
      auto& c = costs()[{stage, decision}];
      ++c.calls;
      c.seconds += seconds;
    }
    return alt;
  }

  int stage = 0;
};

class TimedScanParser : public hl::PredictingParser<gen::CppMicroParser, TimedPredictions> {
 public:
  using PredictingParser::PredictingParser;
};

// The bail-out strategy, naming where the fast stage gave up: the rules open and the token.
class NamingBailStrategy : public antlr4::BailErrorStrategy {
 public:
  void recover(antlr4::Parser* recognizer, std::exception_ptr e) override {
    note(recognizer);
    BailErrorStrategy::recover(recognizer, e);
  }
  antlr4::Token* recoverInline(antlr4::Parser* recognizer) override {
    note(recognizer);
    return BailErrorStrategy::recoverInline(recognizer);
  }

 private:
  static void note(antlr4::Parser* recognizer) {
    std::string stack;
    for (const auto& rule : recognizer->getRuleInvocationStack()) stack += rule + " < ";
    const auto* token = recognizer->getCurrentToken();
    std::printf("  gave up at line %zu '%s' in %s\n", token->getLine(), token->getText().c_str(), stack.c_str());
  }
};

double since(Clock::time_point begin) { return std::chrono::duration<double>(Clock::now() - begin).count(); }

void scan_file(const char* path) {
  const std::string text = vx_bench::file_text(path);
  hl::LenientInputStream input(text);
  // The tokens as the scan reads them: its lexer's, with the openers it cannot afford closed.
  hl::CppScanLexer lexer(&input);
  hl::ParseTokenStream tokens(&lexer);
  tokens.fill();
  hl::close_unaffordable_openers(tokens, input.text());
  hl::mark_conditionals_read_in_place<gen::CppMicroParser>(&tokens);
  TimedScanParser parser(&tokens);
  parser.removeErrorListeners();
  parser.setErrorHandler(std::make_shared<NamingBailStrategy>());
  auto* predictions = parser.getInterpreter<TimedPredictions>();
  predictions->setPredictionMode(antlr4::atn::PredictionMode::SLL);
  predictions->set_full_context_decisions(false);
  predictions->set_fast_stage(true);
  predictions->stage = 1;
  auto begin = Clock::now();
  try {
    parser.translationunit();
    std::printf("%s: %zu tokens, fast stage %.4f s\n", path, tokens.size(), since(begin));
    predictions->stage = 0;
    predictions->set_fast_stage(false);
    return;
  } catch (const antlr4::ParseCancellationException&) {
  }
  predictions->set_fast_stage(false);
  const double fast = since(begin);
  const std::size_t gave_up = parser.getCurrentToken()->getLine();
  parser.reset();
  predictions->set_full_context_decisions(true);
  predictions->stage = 2;
  begin = Clock::now();
  try {
    parser.translationunit();
    std::printf("%s: %zu tokens, fast stage %.4f s (gave up at line %zu), with full-context decisions %.4f s\n", path,
                tokens.size(), fast, gave_up, since(begin));
    predictions->stage = 0;
    return;
  } catch (const antlr4::ParseCancellationException&) {
  }
  const double second = since(begin);
  const std::size_t gave_up2 = parser.getCurrentToken()->getLine();
  parser.reset();
  parser.setErrorHandler(std::make_shared<antlr4::DefaultErrorStrategy>());
  predictions->setPredictionMode(antlr4::atn::PredictionMode::LL);
  predictions->stage = 3;
  begin = Clock::now();
  parser.translationunit();
  predictions->stage = 0;
  std::printf("%s: %zu tokens, fast stage %.4f s (line %zu), full-context decisions %.4f s (line %zu), "
              "full-context pass %.4f s\n",
              path, tokens.size(), fast, gave_up, second, gave_up2, since(begin));
}

}  // namespace

static int profile(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE...\n", argv[0]);
    return 2;
  }
  for (int i = 1; i < argc; ++i) scan_file(argv[i]);
  // The rule of each decision, from a parser over an empty text.
  hl::LenientInputStream input(std::string{});
  gen::CppMicroLexer lexer(&input);
  antlr4::CommonTokenStream tokens(&lexer);
  gen::CppMicroParser names(&tokens);
  std::vector<std::pair<std::pair<int, std::size_t>, DecisionCost>> sorted(costs().begin(), costs().end());
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second.seconds > b.second.seconds; });
  std::printf("predictions over 2 us, by time (stage 1 fast, 2 full context at constructs, 3 full-context pass):\n");
  for (std::size_t i = 0; i < std::min<std::size_t>(20, sorted.size()); ++i) {
    const auto& [key, c] = sorted[i];
    const auto& [stage, decision] = key;
    const auto* state = names.getATN().getDecisionState(decision);
    std::printf("  stage %d decision %3zu %-34s state type %zu  calls %8lld  %.4f s\n", stage, decision,
                names.getRuleNames()[state->ruleIndex].c_str(), static_cast<std::size_t>(const_cast<antlr4::atn::DecisionState*>(state)->getStateType()),
                c.calls, c.seconds);
  }
  return 0;
}

static const vx_bench::PredictionProfile cpp_profile("cpp-micro-prediction", &profile);
