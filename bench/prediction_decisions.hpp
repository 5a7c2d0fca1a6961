#pragma once

// The decisions of a parse run under the profiling simulator that looked furthest ahead: total
// and longest lookahead, rule name, how often the full-context stage was needed, how many
// prediction steps were not in the decision's cache yet and had to be built (the cost of a
// cold start), and the lines the longest look spanned (to cut a minimal input from); and the text of a file to profile.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <fstream>
#include <functional>
#include <utility>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "antlr4-runtime.h"
#include "atn/ProfilingATNSimulator.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/languages/prediction/unmatched_openers.hpp"

namespace vx_bench {

inline std::string file_text(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `all` as the parse info gave it before the parser was reset.
inline void print_furthest_decisions(const std::vector<antlr4::atn::DecisionInfo>& all, antlr4::Parser& parser,
                                     antlr4::TokenStream& tokens, std::size_t count = 10) {
  std::vector<const antlr4::atn::DecisionInfo*> decisions;
  for (const auto& d : all) decisions.push_back(&d);
  std::sort(decisions.begin(), decisions.end(), [](const auto* a, const auto* b) {
    return a->SLL_TotalLook + a->LL_TotalLook > b->SLL_TotalLook + b->LL_TotalLook;
  });
  const auto& atn = parser.getATN();
  for (std::size_t i = 0; i < std::min(count, decisions.size()); ++i) {
    const auto& d = *decisions[i];
    if (d.invocations == 0) break;
    const auto* state = atn.getDecisionState(static_cast<size_t>(d.decision));
    std::printf("  decision %3zu %-34s calls %8lld  look total %10lld max %7lld  full-context %lld  built %lld", d.decision,
                parser.getRuleNames()[state->ruleIndex].c_str(), static_cast<long long>(d.invocations),
                static_cast<long long>(d.SLL_TotalLook + d.LL_TotalLook),
                static_cast<long long>(std::max(d.SLL_MaxLook, d.LL_MaxLook)),
                static_cast<long long>(d.LL_Fallback),
                static_cast<long long>(d.SLL_ATNTransitions + d.LL_ATNTransitions));
    const auto& longest = d.LL_MaxLook > d.SLL_MaxLook ? d.LL_MaxLook : d.SLL_MaxLook;
    const auto& event = d.LL_MaxLook > d.SLL_MaxLook ? d.LL_MaxLookEvent : d.SLL_MaxLookEvent;
    if (event != nullptr && longest > 1 && event->stopIndex < tokens.size()) {
      std::printf("  longest: lines %zu-%zu", tokens.get(event->startIndex)->getLine(),
                  tokens.get(event->stopIndex)->getLine());
    }
    std::printf("\n");
  }
}

// Parses `tokens` (filled) with `parser` from `start` in the fast stage (SLL, first error
// aborts) and, where that gives up or stops short, in the full-context stage (LL, recovering),
// both under the profiling simulator, printing the time of each and its furthest decisions.
template <class Parser, class Start>
void profile_stages(const char* path, antlr4::CommonTokenStream& tokens, Parser& parser, Start&& start) {
  parser.removeErrorListeners();
  parser.setErrorHandler(std::make_shared<antlr4::BailErrorStrategy>());
  parser.setProfile(true);
  parser.template getInterpreter<antlr4::atn::ParserATNSimulator>()->setPredictionMode(
      antlr4::atn::PredictionMode::SLL);
  bool reached_end = false;
  std::size_t gave_up_line = 0;
  auto begin = std::chrono::steady_clock::now();
  try {
    start(parser);
    reached_end = tokens.LA(1) == antlr4::Token::EOF;
  } catch (const antlr4::ParseCancellationException&) {
    gave_up_line = parser.getCurrentToken()->getLine();
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  std::printf("%s: %zu tokens, fast stage %.3f s, %s", path, tokens.size(), seconds,
              reached_end ? "reached the end\n" : "gave up");
  if (!reached_end) std::printf(" at line %zu\n", gave_up_line);
  print_furthest_decisions(parser.getParseInfo().getDecisionInfo(), parser, tokens, 8);
  if (reached_end) return;
  parser.reset();
  parser.setProfile(false);  // a fresh profile for the full-context stage
  parser.setProfile(true);
  parser.setErrorHandler(std::make_shared<antlr4::DefaultErrorStrategy>());
  parser.template getInterpreter<antlr4::atn::ParserATNSimulator>()->setPredictionMode(
      antlr4::atn::PredictionMode::LL);
  begin = std::chrono::steady_clock::now();
  start(parser);
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  std::printf(" full-context stage %.3f s, %zu syntax errors\n", seconds, parser.getNumberOfSyntaxErrors());
  print_furthest_decisions(parser.getParseInfo().getDecisionInfo(), parser, tokens, 8);
}

// Which tokens a profile reads: the lexer's own, or those a parse reads, with the openers it
// cannot afford closed as run_parse closes them before every parse. A text being typed is slow
// only after that mending, so a profile of the raw tokens shows another parse.
enum class ProfiledTokens { as_lexed, as_parsed };

// The text of a file lexed with `Lexer`, its tokens filled (and mended where `read` says so),
// in the stream the parses read.
template <class Lexer>
struct LexedFile {
  explicit LexedFile(const char* path, ProfiledTokens read = ProfiledTokens::as_lexed)
      : text(file_text(path)), input(text), lexer(&input), tokens(&lexer) {
    lexer.removeErrorListeners();
    tokens.fill();
    if (read == ProfiledTokens::as_parsed) hotspots_lumora::languages::close_unaffordable_openers(tokens, input.text());
  }
  std::string text;
  hotspots_lumora::languages::LenientInputStream input;
  Lexer lexer;
  hotspots_lumora::languages::ParseTokenStream tokens;
};

// The text of `path` lexed with `Lexer` and profiled in both stages of `Parser` from `start`.
template <class Lexer, class Parser, class Start>
void profile_file(const char* path, Start&& start, ProfiledTokens read = ProfiledTokens::as_lexed) {
  LexedFile<Lexer> file(path, read);
  Parser parser(&file.tokens);
  profile_stages(path, file.tokens, parser, start);
}

// The main of a bench that profiles each FILE from the start rule named by the first argument:
// `start(parser, rule)` calls the rule; `rules` is the usage text's list of rule names.
template <class Lexer, class Parser, class Start>
int profile_files_main(int argc, char** argv, const char* rules, Start&& start) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s %s FILE...\n", argv[0], rules);
    return 2;
  }
  const std::string_view rule = argv[1];
  for (int i = 2; i < argc; ++i) profile_file<Lexer, Parser>(argv[i], [&](Parser& p) { start(p, rule); });
  return 0;
}


// The start rules a profile offers, by the name its first argument gives; the first is taken
// where the name is none of them.
template <class Parser>
using StartRules = std::vector<std::pair<std::string_view, std::function<void(Parser&)>>>;

// profile_files_main over a table of start rules, its usage text their names.
template <class Lexer, class Parser>
int profile_rules_main(int argc, char** argv, const StartRules<Parser>& rules) {
  std::string names;
  for (const auto& [name, rule] : rules) names += (names.empty() ? "" : "|") + std::string(name);
  return profile_files_main<Lexer, Parser>(argc, argv, names.c_str(), [&rules](Parser& parser, std::string_view name) {
    for (const auto& [rule_name, rule] : rules) {
      if (rule_name == name) return rule(parser);
    }
    rules.front().second(parser);
  });
}
}  // namespace vx_bench

namespace vx_bench {

// A language's own predictions, counting the processor cycles each decision takes (the whole
// call, whatever answers it) and how often it is asked: for finding, in a cold parse, the
// decisions whose start states and first steps cost the most.
template <class Predictions>
class CostedPredictions : public Predictions {
 public:
  using Predictions::Predictions;

  struct Cost {
    unsigned long long cycles = 0;
    std::size_t calls = 0;
  };

  std::size_t adaptivePredict(antlr4::TokenStream* input, std::size_t decision,
                              antlr4::ParserRuleContext* outer_context) override {
    // the prediction states the engine built for this call: none where the table answered
    const std::size_t states_before = this->decisionToDFA[decision].states.size();
    const unsigned long long begin = __builtin_ia32_rdtsc();
    const std::size_t alt = Predictions::adaptivePredict(input, decision, outer_context);
    if (costs_.size() <= decision) costs_.resize(decision + 1);
    const unsigned long long cycles = __builtin_ia32_rdtsc() - begin;
    costs_[decision].cycles += cycles;
    ++costs_[decision].calls;
    if (decision == traced_ || (traced_ == kEvery && cycles > slow_) || traced_ == kAll) {
      // the token's index too: a text whose lines end with lone carriage returns is all line 1
      std::printf("    decision %zu at line %zu (token %zu, character %zu) '%s' '%s': alternative %zu, %.2fM cycles, %zu new states\n",
                  decision, input->LT(1)->getLine(), input->index(), input->LT(1)->getStartIndex(), input->LT(1)->getText().c_str(),
                  input->LT(2)->getText().c_str(), alt,
                  cycles / 1e6, this->decisionToDFA[decision].states.size() - states_before);
    }
    return alt;
  }

  // Prints every call of `decision`: where, the answer and its cost.
  void trace(std::size_t decision) { traced_ = decision; }
  // Prints every call that took more than 0.3M cycles, of any decision.
  void trace_slow() { traced_ = kEvery; }
  // Prints every call.
  void trace_all() { traced_ = kAll; }

  const std::vector<Cost>& costs() const { return costs_; }

 private:
  std::vector<Cost> costs_;
  static constexpr std::size_t kEvery = static_cast<std::size_t>(-2);
  static constexpr std::size_t kAll = static_cast<std::size_t>(-3);
  static constexpr unsigned long long slow_ = 300000;
  std::size_t traced_ = static_cast<std::size_t>(-1);
};

// Parses `path` once with the generated parser `Generated` predicting through `Predictions`
// from `start` in the fast stage, adding each decision's cycles and calls to `totals` (by
// decision); prints the file's tokens, whether it reached the end and its parse and
// prediction cycles. The decisions' caches are the process's: the first file parses cold, a
// later one over what the earlier ones built, as a review of a folder does.
template <class Lexer, class Generated, class Predictions, class Start>
void add_decision_costs(const char* path, Start&& start, std::vector<typename CostedPredictions<Predictions>::Cost>& totals,
                        std::vector<std::string>& rules) {
  using Parser = hotspots_lumora::languages::PredictingParser<Generated, CostedPredictions<Predictions>>;
  LexedFile<Lexer> file(path);
  antlr4::CommonTokenStream& tokens = file.tokens;
  Parser parser(&tokens);
  parser.removeErrorListeners();
  // the fast stage, as the scan runs it
  parser.setErrorHandler(std::make_shared<antlr4::BailErrorStrategy>());
  auto* predictions = static_cast<CostedPredictions<Predictions>*>(parser.template getInterpreter<antlr4::atn::ParserATNSimulator>());
  predictions->setPredictionMode(antlr4::atn::PredictionMode::SLL);
  if (const char* traced = std::getenv("VX_TRACE_DECISION")) {
    if (std::string_view(traced) == "slow") {
      predictions->trace_slow();
    } else if (std::string_view(traced) == "all") {
      predictions->trace_all();
    } else {
      predictions->trace(std::strtoul(traced, nullptr, 10));
    }
  }
  const unsigned long long begin = __builtin_ia32_rdtsc();
  bool reached_end = false;
  try {
    start(parser);
    reached_end = tokens.LA(1) == antlr4::Token::EOF;
  } catch (const antlr4::ParseCancellationException&) {
  }
  const unsigned long long total = __builtin_ia32_rdtsc() - begin;
  const auto& costs = predictions->costs();
  unsigned long long predicting = 0;
  if (totals.size() < costs.size()) totals.resize(costs.size());
  if (rules.size() < costs.size()) rules.resize(costs.size());
  for (std::size_t d = 0; d < costs.size(); ++d) {
    predicting += costs[d].cycles;
    totals[d].cycles += costs[d].cycles;
    totals[d].calls += costs[d].calls;
    rules[d] = parser.getRuleNames()[parser.getATN().getDecisionState(d)->ruleIndex];
  }
  std::printf("%s: %zu tokens, %s, parse %.1fM cycles, predictions %.1fM\n", path, tokens.size(),
              reached_end ? "reached the end" : "gave up", total / 1e6, predicting / 1e6);
}

// The `count` decisions of `costs` that took the most cycles, with the names of their rules.
template <class Cost>
void print_costliest(const std::vector<Cost>& costs, const std::vector<std::string>& rules, std::size_t count) {
  std::vector<std::size_t> order;
  for (std::size_t d = 0; d < costs.size(); ++d) {
    if (costs[d].calls != 0) order.push_back(d);
  }
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return costs[a].cycles > costs[b].cycles; });
  for (std::size_t i = 0; i < std::min(count, order.size()); ++i) {
    const std::size_t d = order[i];
    std::printf("  decision %4zu %-34s calls %6zu  %8.2fM cycles\n", d, rules[d].c_str(), costs[d].calls,
                costs[d].cycles / 1e6);
  }
}

// Parses `path` once, cold, with the generated parser `Generated` predicting through
// `Predictions` from `start` in the fast stage and prints the `count` decisions that took the
// most cycles.
template <class Lexer, class Generated, class Predictions, class Start>
void print_decision_costs(const char* path, Start&& start, std::size_t count = 15) {
  std::vector<typename CostedPredictions<Predictions>::Cost> costs;
  std::vector<std::string> rules;
  add_decision_costs<Lexer, Generated, Predictions>(path, start, costs, rules);
  print_costliest(costs, rules, count);
}

// The same over every file from argv[2] on, parsed one after another in this process (each over
// the caches the ones before it built, as a cold review of a folder runs), and the decisions
// that took the most cycles over them all.
template <class Lexer, class Generated, class Predictions, class Start>
int print_decision_costs_of_files(int argc, char** argv, Start&& start, std::size_t count = 25) {
  std::vector<typename CostedPredictions<Predictions>::Cost> costs;
  std::vector<std::string> rules;
  for (int i = 2; i < argc; ++i) add_decision_costs<Lexer, Generated, Predictions>(argv[i], start, costs, rules);
  std::printf("over all %d files:\n", argc - 2);
  print_costliest(costs, rules, count);
  return 0;
}

}  // namespace vx_bench
