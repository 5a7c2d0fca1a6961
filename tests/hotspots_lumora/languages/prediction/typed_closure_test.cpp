// The prediction closure that reads state and transition kinds from their type fields, held
// against the engine's own closure at every closure a parse asks for: both run from the same
// configuration set and busy set, and must give the same configurations in the same order
// (state, alternative, stack, predicates, outer-context reach, precedence filter bit) and the
// same flags. Grammars with line-driven choices (the Ruby scan and nesting grammars) and with
// left-recursive rules (the C++ scan grammar's precedence decisions), and an island grammar
// that predicts each function, test and block by reading through its body (PowerShell, whose
// parses all run the typed closure), in the fast and the full-context mode, from cold decision
// caches.
#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <antlr4-runtime.h>

#include "CppMicroLexer.h"
#include "CppMicroParser.h"
#include "JavaCohesionParser.h"
#include "JavaMicroParser.h"
#include "PowerShellLexer.h"
#include "PowerShellParser.h"
#include "RubyMicroLexer.h"
#include "RubyMicroParser.h"
#include "RubyNestedComplexityLexer.h"
#include "RubyNestedComplexityParser.h"
#include "hotspots_lumora/languages/clojure/clojure_lexer.hpp"
#include "hotspots_lumora/languages/clojure/clojure_predictions.hpp"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/java/java_measure_lexers.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/languages/prediction/prediction_snapshot.hpp"
#include "hotspots_lumora/languages/prediction/typed_closure.hpp"

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;
using antlr4::atn::ATNConfig;
using antlr4::atn::ATNConfigSet;
using antlr4::atn::ParserATNSimulator;

namespace {

// Every closure twice: by the engine into copies, then by the typed closure into the parse's
// own sets; the parse goes on with the typed one's result.
class CheckedClosure : public hl::TypedClosureSimulator {
 public:
  using TypedClosureSimulator::TypedClosureSimulator;

  inline static std::size_t checked = 0;
  inline static std::size_t differing = 0;
  inline static std::string first_difference;

 protected:
  void closure(Ref<ATNConfig> const& config, ATNConfigSet* configs, ATNConfig::Set& closureBusy,
               bool collectPredicates, bool fullCtx, bool treatEofAsEpsilon) override {
    // Deep copies: adding to a set merges into the configurations it holds.
    ATNConfigSet engine_set(configs->fullCtx);
    for (const auto& c : configs->configs) engine_set.add(std::make_shared<ATNConfig>(*c));
    engine_set.hasSemanticContext = configs->hasSemanticContext;
    engine_set.dipsIntoOuterContext = configs->dipsIntoOuterContext;
    ATNConfig::Set engine_busy = closureBusy;
    engine_ = true;
    ParserATNSimulator::closure(std::make_shared<ATNConfig>(*config), &engine_set, engine_busy, collectPredicates,
                                fullCtx, treatEofAsEpsilon);
    engine_ = false;
    ParserATNSimulator::closure(config, configs, closureBusy, collectPredicates, fullCtx, treatEofAsEpsilon);
    ++checked;
    const std::string difference = compare(engine_set, *configs, engine_busy.size(), closureBusy.size());
    if (!difference.empty() && differing++ == 0) first_difference = difference;
  }

  void closureCheckingStopState(Ref<ATNConfig> const& config, ATNConfigSet* configs, ATNConfig::Set& closureBusy,
                                bool collectPredicates, bool fullCtx, int depth, bool treatEofAsEpsilon) override {
    if (engine_) {
      ParserATNSimulator::closureCheckingStopState(config, configs, closureBusy, collectPredicates, fullCtx, depth,
                                                   treatEofAsEpsilon);
    } else {
      TypedClosureSimulator::closureCheckingStopState(config, configs, closureBusy, collectPredicates, fullCtx, depth,
                                                      treatEofAsEpsilon);
    }
  }

  void closure_(Ref<ATNConfig> const& config, ATNConfigSet* configs, ATNConfig::Set& closureBusy,
                bool collectPredicates, bool fullCtx, int depth, bool treatEofAsEpsilon) override {
    if (engine_) {
      ParserATNSimulator::closure_(config, configs, closureBusy, collectPredicates, fullCtx, depth, treatEofAsEpsilon);
    } else {
      TypedClosureSimulator::closure_(config, configs, closureBusy, collectPredicates, fullCtx, depth,
                                      treatEofAsEpsilon);
    }
  }

 private:
  static std::string compare(ATNConfigSet& engine, ATNConfigSet& typed, std::size_t engine_busy,
                             std::size_t typed_busy) {
    if (engine.configs.size() != typed.configs.size()) {
      return "sizes " + std::to_string(engine.configs.size()) + " / " + std::to_string(typed.configs.size());
    }
    if (engine.dipsIntoOuterContext != typed.dipsIntoOuterContext || engine.hasSemanticContext != typed.hasSemanticContext) {
      return "flags";
    }
    if (engine_busy != typed_busy) return "busy sets";
    for (std::size_t i = 0; i < engine.configs.size(); ++i) {
      ATNConfig& a = *engine.configs[i];
      ATNConfig& b = *typed.configs[i];
      if (!(a == b) || a.reachesIntoOuterContext != b.reachesIntoOuterContext ||
          a.isPrecedenceFilterSuppressed() != b.isPrecedenceFilterSuppressed()) {
        return "configuration " + std::to_string(i) + ": " + a.toString(true) + " / " + b.toString(true);
      }
    }
    return {};
  }

  bool engine_ = false;
};

// Parses `text` from `start` in `mode` with every closure checked, from cold caches.
template <class Lexer, class Parser, class Start>
void parse_checked(const std::string& text, antlr4::atn::PredictionMode mode, Start start) {
  hl::ParseLock lock;
  antlr4::ANTLRInputStream chars(text);
  Lexer lexer(&chars);
  lexer.removeErrorListeners();
  antlr4::CommonTokenStream tokens(&lexer);
  tokens.fill();
  hl::PredictingParser<Parser, CheckedClosure> parser(&tokens);
  parser.removeErrorListeners();
  auto* simulator = parser.template getInterpreter<ParserATNSimulator>();
  simulator->clearDFA();
  simulator->setPredictionMode(mode);
  start(parser);
  simulator->clearDFA();  // no cache entry of the check is left to later parses
}

struct Case {
  const char* what;
  std::string text;
};

TEST(TypedClosure, GivesTheEnginesConfigurationsAtEveryClosure) {
  const std::vector<Case> ruby = {
      {"methods, modifiers, blocks", "module M\n  class A < B\n    def f(a, b = 1)\n      x = y if a\n"
                                     "      items.each do |i|\n        puts i unless i\n      end\n"
                                     "      while a do\n        b\n      end\n    end\n"
                                     "    def ==(o) = id == o.id\n    def self.build(*a, &b)\n"
                                     "      v = case a\n      when 1 then 2\n      end\n    end\n  end\nend\n"},
      {"a stray end and a method left open", "end\nclass C\n  def g\n    if x\n  end\nend\ndef h(a\n"},
  };
  const std::vector<Case> powershell = {
      {"functions, tests, script blocks",
       "function Get-A([string]$Name, [int]$N = (1 + 2)) {\n  param($x)\n"
       "  if ($x -and $Name) { foreach ($i in $N) { $i } } elseif ($N) { 1 } else { 2 }\n"
       "  do { $N-- } while ($N -gt 0)\n}\n$Block = { switch ($x) { 1 { 'a' } } }\n"
       "Describe \"D\" {\n  BeforeAll { $Root = 1 }\n  Context \"C\" {\n"
       "    It \"t <a>\" -TestCases @(@{ a = 1 }) {\n      param($a)\n      try { $a } catch { 0 }\n    }\n"
       "  }\n}\n"},
      {"a block left open mid-text and a stray closer",
       "function F {\n  if ($a) {\n  while ($b) { 1 }\n}\n}\nfunction G { 2 }\n}\nIt \"x\" { if ($c) {\n"},
  };
  const auto modes = {antlr4::atn::PredictionMode::SLL, antlr4::atn::PredictionMode::LL};
  CheckedClosure::checked = CheckedClosure::differing = 0;
  for (const auto mode : modes) {
    for (const auto& c : ruby) {
      SCOPED_TRACE(c.what);
      parse_checked<gen::RubyMicroLexer, gen::RubyMicroParser>(c.text, mode,
                                                               [](gen::RubyMicroParser& p) { p.prog(); });
      parse_checked<gen::RubyNestedComplexityLexer, gen::RubyNestedComplexityParser>(
          c.text, mode, [](gen::RubyNestedComplexityParser& p) { p.method(); });
    }
    parse_checked<gen::CppMicroLexer, gen::CppMicroParser>(
        "namespace n {\nint f(int a) { return a * (b + c) - d[e] << 2 ? g(h, i) : j; }\n"
        "struct S { S() : x(1) {} int m() const { return x->y.z(); } };\n}\n",
        mode, [](gen::CppMicroParser& p) { p.translationunit(); });
    for (const auto& c : powershell) {
      SCOPED_TRACE(c.what);
      parse_checked<gen::PowerShellLexer, gen::PowerShellParser>(
          c.text, mode, [](gen::PowerShellParser& p) { p.translationunit(); });
      parse_checked<gen::PowerShellLexer, gen::PowerShellParser>(
          c.text, mode, [](gen::PowerShellParser& p) { p.complexity_scope(); });
      parse_checked<gen::PowerShellLexer, gen::PowerShellParser>(
          c.text, mode, [](gen::PowerShellParser& p) { p.cyclomatic_complexity_scope(); });
    }
  }
  EXPECT_GT(CheckedClosure::checked, 1000u);
  EXPECT_EQ(CheckedClosure::differing, 0u) << CheckedClosure::first_difference;
}

// Every prediction twice: from the decision's cache alone, then by the engine, which the parse
// goes on with. Where the cache answers, the engine must give the same alternative, and the
// cache's walk must leave the input where it found it.
class CheckedCachedPredictions : public hl::TypedClosureSimulator {
 public:
  using TypedClosureSimulator::TypedClosureSimulator;

  inline static std::size_t answered = 0;
  inline static std::size_t left_to_engine = 0;
  inline static std::size_t differing = 0;
  inline static std::size_t moved = 0;

  std::size_t adaptivePredict(antlr4::TokenStream* input, std::size_t decision,
                              antlr4::ParserRuleContext* outer_context) override {
    const std::size_t at = input->index();
    const std::size_t cached = cached_prediction(input, decision, outer_context);
    if (input->index() != at) ++moved;
    const std::size_t engine = ParserATNSimulator::adaptivePredict(input, decision, outer_context);
    if (cached == antlr4::atn::ATN::INVALID_ALT_NUMBER) {
      ++left_to_engine;
    } else {
      ++answered;
      if (cached != engine) ++differing;
    }
    return engine;
  }
};

// Parses `text` from `start` in `mode` three times over the same decision caches, cold at the
// first parse: the later ones find most of their answers cached.
template <class Predictions, class Lexer, class Parser, class Start>
void parse_warm(const std::string& text, antlr4::atn::PredictionMode mode, Start start) {
  hl::ParseLock lock;
  for (int round = 0; round < 3; ++round) {
    hl::LenientInputStream chars(text);
    Lexer lexer(&chars);
    lexer.removeErrorListeners();
    hl::ParseTokenStream tokens(&lexer);
    if (round != 1) tokens.fill();  // one round fetches the tokens as the parse reads them
    hl::PredictingParser<Parser, Predictions> parser(&tokens);
    parser.removeErrorListeners();
    auto* simulator = parser.template getInterpreter<ParserATNSimulator>();
    if (round == 0) simulator->clearDFA();
    simulator->setPredictionMode(mode);
    start(parser);
    if constexpr (requires { &Predictions::holds_the_engines_states; }) {
      if (round == 0) {
        EXPECT_TRUE(static_cast<Predictions*>(simulator)->holds_the_engines_states());
      }
    }
    if (round == 2) simulator->clearDFA();  // no cache entry of the check is left to later parses
  }
}

// Java (one text well formed, one not), C++ and Ruby, each parsed by parse_warm in both modes.
template <class Predictions>
void parse_warm_texts() {
  const std::vector<Case> java = {
      {"classes, methods, lambdas, generics",
       "package p;\nimport java.util.*;\n@A(x = 1) public final class C<T extends Comparable<T>> {\n"
       "  private final Map<String, List<T>> m = new HashMap<>();\n  C() { this(1); }\n"
       "  @Override public <R> R f(int a, String... b) throws E {\n"
       "    if (a > 0 && b.length < 2) { return g(a -> a + 1); } else if (a == 0) { a++; }\n"
       "    for (int i = 0; i < a; ++i) { switch (i) { case 1: break; default: continue; } }\n"
       "    try (var r = open()) { r.run(); } catch (IOException | RuntimeException e) { }\n"
       "    return (R) new Object() { int h() { return 2; } };\n  }\n"
       "  enum K { A, B { void v() {} }; }\n  record P(int x, int y) { P { } }\n"
       "  interface I { default void d() { } }\n}\n"},
      {"a method left open, stray closers and an unfinished generic",
       "class D {\n  void f() {\n    if (x) {\n  }\n  int g(List<String x) { return 1; }\n}\n}\n"
       "class E { void h() { ) ] } }\n"},
  };
  const auto modes = {antlr4::atn::PredictionMode::SLL, antlr4::atn::PredictionMode::LL};
  for (const auto mode : modes) {
    for (const auto& c : java) {
      SCOPED_TRACE(c.what);
      parse_warm<Predictions, hl::JavaScanLexer, gen::JavaMicroParser>(
          c.text, mode, [](gen::JavaMicroParser& p) { p.translationunit(); });
      parse_warm<Predictions, hl::JavaScanLexer, gen::JavaCohesionParser>(
          c.text, mode, [](gen::JavaCohesionParser& p) { p.translationunit(); });
    }
    // Left-recursive rules: their decisions' caches start from one state per precedence.
    parse_warm<Predictions, gen::CppMicroLexer, gen::CppMicroParser>(
        "namespace n {\nint f(int a) { return a * (b + c) - d[e] << 2 ? g(h, i) : j; }\n"
        "struct S { S() : x(1) {} int m() const { return x->y.z(); } };\n}\nint g( { ]\n",
        mode, [](gen::CppMicroParser& p) { p.translationunit(); });
    parse_warm<Predictions, gen::RubyMicroLexer, gen::RubyMicroParser>(
        "class A\n  def f(a)\n    x = y if a\n    items.each do |i|\n      i\n    end\n  end\nend\nend\n", mode,
        [](gen::RubyMicroParser& p) { p.prog(); });
  }
}

TEST(TypedClosure, AnswersFromTheDecisionCachesAsTheEngine) {
  CheckedCachedPredictions::answered = CheckedCachedPredictions::left_to_engine = 0;
  CheckedCachedPredictions::differing = CheckedCachedPredictions::moved = 0;
  parse_warm_texts<CheckedCachedPredictions>();
  EXPECT_GT(CheckedCachedPredictions::answered, 1000u);
  EXPECT_GT(CheckedCachedPredictions::left_to_engine, 0u);
  EXPECT_EQ(CheckedCachedPredictions::differing, 0u);
  EXPECT_EQ(CheckedCachedPredictions::moved, 0u);
}

// Every prediction twice: as the parse's own simulator makes it (from its cache, the engine
// going on from where the cache's walk stops, with the stacks it pushes shared), then by the
// engine alone over caches of its own, whose answer the parse goes on with. Both must give the
// same alternative or both refuse the tokens, and the input must be left where it was.
class CheckedOwnPredictions : public hl::TypedClosureSimulator {
 public:
  CheckedOwnPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn, std::vector<antlr4::dfa::DFA>& dfa,
                        antlr4::atn::PredictionContextCache& cache)
      : TypedClosureSimulator(parser, atn, dfa, cache),
        engine_decisions_(hl::unfilled_decisions(dfa)),
        engine_(parser, atn, engine_decisions_, engine_contexts_) {}

  inline static std::size_t predicted = 0;
  inline static std::size_t refused = 0;
  inline static std::size_t differing = 0;
  inline static std::size_t moved = 0;

  std::size_t adaptivePredict(antlr4::TokenStream* input, std::size_t decision,
                              antlr4::ParserRuleContext* outer_context) override {
    constexpr std::size_t kRefused = antlr4::atn::ATN::INVALID_ALT_NUMBER;
    const std::size_t at = input->index();
    std::size_t own = kRefused;
    try {
      own = TypedClosureSimulator::adaptivePredict(input, decision, outer_context);
    } catch (const antlr4::NoViableAltException&) {
    }
    if (input->index() != at) ++moved;
    ++predicted;
    engine_.setPredictionMode(getPredictionMode());
    try {
      const std::size_t engine = engine_.adaptivePredict(input, decision, outer_context);
      if (own != engine) ++differing;
      return engine;
    } catch (const antlr4::NoViableAltException&) {
      ++refused;
      if (own != kRefused) ++differing;
      throw;
    }
  }

  // Both caches filled by the same predictions from cold hold as many decision states.
  bool holds_the_engines_states() const {
    return hl::prediction_states(decisionToDFA) == hl::prediction_states(engine_decisions_);
  }

 private:
  std::vector<antlr4::dfa::DFA> engine_decisions_;
  antlr4::atn::PredictionContextCache engine_contexts_;
  antlr4::atn::ParserATNSimulator engine_;
};

TEST(TypedClosure, PredictsAsTheEngineOverCachesOfItsOwn) {
  CheckedOwnPredictions::predicted = CheckedOwnPredictions::refused = 0;
  CheckedOwnPredictions::differing = CheckedOwnPredictions::moved = 0;
  parse_warm_texts<CheckedOwnPredictions>();
  EXPECT_GT(CheckedOwnPredictions::predicted, 1000u);
  EXPECT_GT(CheckedOwnPredictions::refused, 0u);
  EXPECT_EQ(CheckedOwnPredictions::differing, 0u);
  EXPECT_EQ(CheckedOwnPredictions::moved, 0u);
}

// Every target state's configurations checked for a conflict twice, by the simulator's own check
// and by the engine's, wherever no single alternative is left: both must answer the same.
class CheckedConflicts : public hl::TypedClosureSimulator {
 public:
  using TypedClosureSimulator::TypedClosureSimulator;

  inline static std::size_t checked = 0;
  inline static std::size_t conflicts = 0;
  inline static std::size_t differing = 0;

 protected:
  std::unique_ptr<ATNConfigSet> computeReachSet(ATNConfigSet* closure, std::size_t t, bool fullCtx) override {
    auto reach = TypedClosureSimulator::computeReachSet(closure, t, fullCtx);
    if (reach != nullptr && !fullCtx && getUniqueAlt(reach.get()) == antlr4::atn::ATN::INVALID_ALT_NUMBER) {
      const bool own = conflict_ends_prediction(*reach);
      ++checked;
      conflicts += own ? 1 : 0;
      if (own != antlr4::atn::PredictionModeClass::hasSLLConflictTerminatingPrediction(getPredictionMode(), reach.get()))
        ++differing;
    }
    return reach;
  }
};

TEST(TypedClosure, FindsTheEnginesConflicts) {
  CheckedConflicts::checked = CheckedConflicts::conflicts = CheckedConflicts::differing = 0;
  parse_warm_texts<CheckedConflicts>();
  EXPECT_GT(CheckedConflicts::checked, 100u);
  EXPECT_GT(CheckedConflicts::conflicts, 0u);
  EXPECT_LT(CheckedConflicts::conflicts, CheckedConflicts::checked);
  EXPECT_EQ(CheckedConflicts::differing, 0u);
}

// Runs `f` on a thread of its own with a stack of `bytes`.
void on_a_stack_of(std::size_t bytes, const std::function<void()>& f) {
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, bytes), 0);
  pthread_t thread;
  auto call = [](void* arg) -> void* {
    (*static_cast<const std::function<void()>*>(arg))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, call, const_cast<std::function<void()>*>(&f)), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

// A small stack for a thread of the test, whose frames a sanitizer build makes several times
// larger (also those of the runtime's teardown of the deep prediction contexts a refused closure
// leaves, which ran a thread-sanitizer build out of 512 KiB).
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kSmallStack = std::size_t{4} << 20;
#else
constexpr std::size_t kSmallStack = std::size_t{512} << 10;
#endif

// Unclosed openers ahead of a decision: the full-context closure pops one enclosing context per
// opener, a level of recursion each, and the text is refused before the thread's stack runs
// out (it overflowed it: a crash of the process). The parser is driven directly, past the
// bracket check every row makes first, so that the closure is what meets the nesting.
TEST(TypedClosure, AClosureDeeperThanTheStackHoldsRefusesTheText) {
  std::string text;
  for (int i = 0; i < 2500; ++i) text += "#{";
  text += "\n(defn f [] 1)\n";
  std::string outcome;
  on_a_stack_of(kSmallStack, [&] {
    hl::ParseLock lock;
    hl::LenientInputStream chars(text);
    hl::ClojureScanLexer lexer(&chars);
    antlr4::CommonTokenStream tokens(&lexer);
    hl::ClojureParser parser(&tokens);
    parser.removeErrorListeners();
    parser.getInterpreter<antlr4::atn::ParserATNSimulator>()->setPredictionMode(antlr4::atn::PredictionMode::LL);
    try {
      parser.translationunit();
      outcome = "parsed";
    } catch (const hl::NestingTooDeep&) {
      outcome = "refused";
    }
  });
  EXPECT_EQ(outcome, "refused");
}

}  // namespace
