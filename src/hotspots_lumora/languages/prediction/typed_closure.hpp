#pragma once

// The closure of the prediction engine with its state and transition kinds read from their
// type fields. The engine asks, at every transition a closure follows, whether the state it
// stands on ends a rule and whether the transition is an action or a rule call, each by a
// dynamic_cast; with the type names compared as strings where a cast fails, those checks took
// about half of a cold parse (a 100-line Ruby file: 0.74 of 1.5 billion instructions, where
// every decision builds its cache from nothing). The kinds are fixed when the grammar's ATN
// is read, so the type fields answer the same; the closure is otherwise the engine's, step
// for step, and its configurations, their order and its caches stay the ones the engine
// builds.

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
#include "hotspots_lumora/languages/front_end/stack_room.hpp"

namespace hotspots_lumora::languages {

// The engine's configuration set for one step of a fast-mode prediction, with its merges of two
// stacks remembered by their addresses for the prediction: the closure meets the same few
// (shared) stacks at many states, and the engine tells their kinds by dynamic_casts and finds
// earlier merges by hashing and comparing whole stacks at each one.
class StepConfigSet final : public antlr4::atn::ATNConfigSet {
 public:
  struct PairHash {  // also keys the closure's pushed stacks by the stack below and a return state
    template <class Second>
    std::size_t operator()(const std::pair<const void*, Second>& p) const {
      return std::hash<const void*>()(p.first) ^ (std::hash<Second>()(p.second) * 0x9e3779b97f4a7c15ULL);
    }
  };
  // The two stacks, kept alive, and their merge.
  using Merges = std::unordered_map<std::pair<const void*, const void*>,
                                    std::array<Ref<antlr4::atn::PredictionContext>, 3>, PairHash>;

  explicit StepConfigSet(Merges& merges) : ATNConfigSet(false), merges_(&merges) {}

  bool add(const Ref<antlr4::atn::ATNConfig>& config, antlr4::atn::PredictionContextMergeCache* cache) override {
    using antlr4::atn::ATNConfig;
    if (_readonly) throw antlr4::IllegalStateException("This set is readonly");
    if (config->semanticContext != antlr4::atn::SemanticContext::NONE) hasSemanticContext = true;
    if (config->getOuterContextDepth() > 0) dipsIntoOuterContext = true;
    const auto [at, added] = lookup_.try_emplace(getHash(config.get()), config.get());
    if (added) {
      configs.push_back(config);
      return true;
    }
    ATNConfig* existing = at->second;
    if (existing->context != config->context) {
      auto [merge, fresh] = merges_->try_emplace({existing->context.get(), config->context.get()});
      if (fresh)
        merge->second = {existing->context, config->context,
                         antlr4::atn::PredictionContext::merge(existing->context, config->context, true, cache)};
      existing->context = merge->second[2];
    }
    existing->reachesIntoOuterContext = std::max(existing->reachesIntoOuterContext, config->reachesIntoOuterContext);
    if (config->isPrecedenceFilterSuppressed()) existing->setPrecedenceFilterSuppressed(true);
    return true;
  }

  void optimizeConfigs(antlr4::atn::ATNSimulator* simulator) override {
    if (_readonly) throw antlr4::IllegalStateException("This set is readonly");
    if (lookup_.empty()) return;
    // Configurations side by side mostly share one stack, which the cache answers alike each time.
    Ref<antlr4::atn::PredictionContext> from, cached;
    for (auto& config : configs) {
      if (config->context != from) cached = simulator->getCachedContext(from = config->context);
      config->context = cached;
    }
  }

  void setReadonly(bool readonly) override {
    ATNConfigSet::setReadonly(readonly);
    lookup_ = {};  // a set kept in a decision's cache is never added to again
  }
  void clear() override {
    ATNConfigSet::clear();
    lookup_.clear();
  }

 private:
  Merges* merges_;
  std::unordered_map<std::size_t, antlr4::atn::ATNConfig*> lookup_;
};

class TypedClosureSimulator : public antlr4::atn::ParserATNSimulator {
 public:
  using antlr4::atn::ParserATNSimulator::ParserATNSimulator;

  // The engine's prediction, answered first from the decision's cache where it holds the
  // answer already: almost every prediction of a warm process is, and the engine pays for each
  // one a scope guard built on the heap and a lock for every step of the walk. The walk stops
  // for the engine at any step it has not seen yet, at an error state, at a state that needs
  // full context in a full-context mode and at one whose answer depends on predicates; the
  // engine then goes on from the state and the token the walk stopped at.
  std::size_t adaptivePredict(antlr4::TokenStream* input, std::size_t decision,
                              antlr4::ParserRuleContext* outer_context) override {
    const std::size_t alt = cached_prediction(input, decision, outer_context);
    return alt != antlr4::atn::ATN::INVALID_ALT_NUMBER ? alt : predicted_on(input, decision, outer_context);
  }

 protected:
  // The alternative the cache of `decision` holds for the tokens ahead, or INVALID_ALT_NUMBER
  // where the engine has to find it; the input is left where it was. The walk takes no lock:
  // every parse of the process runs under the one parse lock (antlr.hpp), so no other thread
  // adds to a cache while it is read, and a cache is only emptied between parses.
  std::size_t cached_prediction(antlr4::TokenStream* input, std::size_t decision,
                                antlr4::ParserRuleContext* outer_context) {
    return walk<false>(input, decision, outer_context);
  }

  // The walk again, then the engine from where it stopped; out of line, to keep the walk inlined.
  [[gnu::noinline]] std::size_t predicted_on(antlr4::TokenStream* input, std::size_t decision,
                                             antlr4::ParserRuleContext* outer_context) {
    return walk<true>(input, decision, outer_context);
  }

  template <bool kGoOn>
  std::size_t walk(antlr4::TokenStream* input, std::size_t decision, antlr4::ParserRuleContext* outer_context) {
    using antlr4::dfa::DFAState;
    antlr4::dfa::DFA& dfa = decisionToDFA[decision];
    DFAState* state = dfa.isPrecedenceDfa() ? dfa.getPrecedenceStartState(parser->getPrecedence()) : dfa.s0;
    if (state == nullptr)
      return kGoOn ? ParserATNSimulator::adaptivePredict(input, decision, outer_context)
                   : antlr4::atn::ATN::INVALID_ALT_NUMBER;
    // What the engine leaves behind of a prediction (the last one's input and context).
    _input = input;
    _startIndex = input->index();
    _outerContext = outer_context;
    const ssize_t marker = input->mark();
    const bool full_context = getPredictionMode() != antlr4::atn::PredictionMode::SLL;
    const DFAState* error = ERROR.get();
    std::size_t alt = antlr4::atn::ATN::INVALID_ALT_NUMBER;
    std::size_t t = input->LA(1);
    for (;;) {
      const auto edge = state->edges.find(t);
      if (edge == state->edges.end()) break;
      DFAState* next = edge->second;
      if (next == nullptr || next == error || (next->requiresFullContext && full_context)) break;
      if (next->isAcceptState) {
        if (next->predicates.empty()) alt = next->prediction;
        break;
      }
      state = next;
      if (t != antlr4::Token::EOF) {
        input->consume();
        t = input->LA(1);
      }
    }
    if constexpr (kGoOn) {
      struct Back {
        TypedClosureSimulator& self;
        const ssize_t marker;
        ~Back() {
          self._dfa = nullptr;
          if (self._input->index() != self._startIndex) self._input->seek(self._startIndex);
          self._input->release(marker);
        }
      } back{*this, marker};
      _dfa = &dfa;  // where the walk took an answer after all, the engine takes it from `state` too
      return execATN(dfa, state, input, _startIndex, outer_context);
    }
    if (input->index() != _startIndex) input->seek(_startIndex);
    input->release(marker);
    return alt;
  }

  // A fresh merge cache as each prediction ends: emptying a hash map clears every bucket it ever
  // grew to, which after one prediction that merged many contexts was most of a long file's scan.
  std::size_t execATN(antlr4::dfa::DFA& dfa, antlr4::dfa::DFAState* s0, antlr4::TokenStream* input,
                      std::size_t startIndex, antlr4::ParserRuleContext* outerContext) override {
    struct Renew {
      TypedClosureSimulator& self;
      ~Renew() {
        if (self.mergeCache.count() != 0) self.mergeCache = antlr4::atn::PredictionContextMergeCache();
        if (!self.pushed_.empty()) self.pushed_ = decltype(pushed_)();
        if (!self.merges_.empty()) self.merges_ = StepConfigSet::Merges();
      }
    } renew{*this};
    return ParserATNSimulator::execATN(dfa, s0, input, startIndex, outerContext);
  }

  // The engine's step to a state its cache holds, without its lock (see cached_prediction).
  antlr4::dfa::DFAState* getExistingTargetState(antlr4::dfa::DFAState* previous, std::size_t t) override {
    const auto edge = previous->edges.find(t);
    return edge != previous->edges.end() ? edge->second : nullptr;
  }

  // The engine's step to a state its cache lacks, with the conflict check below for the engine's,
  // which built maps of 256-byte alternative sets by state and stack at every step where the
  // alternatives still disagree: up to a twelfth of a cold pass.
  antlr4::dfa::DFAState* computeTargetState(antlr4::dfa::DFA& dfa, antlr4::dfa::DFAState* previous,
                                            std::size_t t) override {
    std::unique_ptr<antlr4::atn::ATNConfigSet> reach = computeReachSet(previous->configs.get(), t, false);
    if (reach == nullptr) {
      addDFAEdge(dfa, previous, t, ERROR.get());
      return ERROR.get();
    }
    auto* target = new antlr4::dfa::DFAState(std::move(reach));
    antlr4::atn::ATNConfigSet* configs = target->configs.get();
    if (const std::size_t alt = getUniqueAlt(configs); alt != antlr4::atn::ATN::INVALID_ALT_NUMBER) {
      target->isAcceptState = true;
      configs->uniqueAlt = target->prediction = alt;
    } else if (conflict_ends_prediction(*configs)) {
      configs->conflictingAlts = getConflictingAlts(configs);
      target->requiresFullContext = target->isAcceptState = true;  // the fast stage takes the lowest
      target->prediction = configs->conflictingAlts.nextSetBit(0);
    }
    if (target->isAcceptState && configs->hasSemanticContext) {
      predicateDFAState(target, atn.getDecisionState(dfa.decision));
      if (!target->predicates.empty()) target->prediction = antlr4::atn::ATN::INVALID_ALT_NUMBER;
    }
    antlr4::dfa::DFAState* state = addDFAEdge(dfa, previous, t, target);
    if (state != target) delete target;  // an equal state was there already
    return state;
  }

  // The engine's reach in the fast mode before the end of the input, with the kinds read from the
  // type fields; the engine tells a state at a rule's end by a dynamic_cast per configuration.
  std::unique_ptr<antlr4::atn::ATNConfigSet> computeReachSet(antlr4::atn::ATNConfigSet* from, std::size_t t,
                                                             bool fullCtx) override {
    if (fullCtx || t == antlr4::Token::EOF) return ParserATNSimulator::computeReachSet(from, t, fullCtx);
    auto intermediate = std::make_unique<StepConfigSet>(merges_);
    for (const auto& c : from->configs) {
      if (c->state->getStateType() == antlr4::atn::ATNState::RULE_STOP) continue;  // the decision is over there
      for (antlr4::atn::Transition* step : c->state->transitions)
        if (step->matches(t, 0, atn.maxTokenType))
          intermediate->add(std::make_shared<antlr4::atn::ATNConfig>(c, step->target), &mergeCache);
    }
    // One configuration or one alternative: the prediction ends here, with no closure.
    if (intermediate->size() == 1 || getUniqueAlt(intermediate.get()) != antlr4::atn::ATN::INVALID_ALT_NUMBER)
      return intermediate;
    auto reach = std::make_unique<StepConfigSet>(merges_);
    antlr4::atn::ATNConfig::Set closure_busy;
    for (const auto& c : intermediate->configs) closure(c, reach.get(), closure_busy, false, false, false);
    return reach->isEmpty() ? nullptr : std::move(reach);
  }

  // The engine's answer: every configuration at a rule's end, or some state and stack (equal by
  // value) reached by two alternatives and no state by one alone. Found from the configurations
  // sorted by state, stack hash and alternative; with predicates in a full-context mode (which the
  // engine drops first, merging what they kept apart), by the engine.
  bool conflict_ends_prediction(antlr4::atn::ATNConfigSet& configs) {
    if (getPredictionMode() != antlr4::atn::PredictionMode::SLL && configs.hasSemanticContext)
      return antlr4::atn::PredictionModeClass::hasSLLConflictTerminatingPrediction(getPredictionMode(), &configs);
    keys_.clear();
    bool all_stopped = true;
    for (const auto& c : configs.configs) {
      all_stopped = all_stopped && c->state->getStateType() == antlr4::atn::ATNState::RULE_STOP;
      keys_.emplace_back(c->state->stateNumber, c->context->hashCode(), c->alt, c->context.get());
    }
    if (all_stopped) return true;
    std::sort(keys_.begin(), keys_.end());
    bool conflict = false;
    for (std::size_t begin = 0, end = 0; begin < keys_.size(); begin = end) {
      std::size_t lowest = std::get<2>(keys_[begin]), highest = lowest;
      for (end = begin; end < keys_.size() && std::get<0>(keys_[end]) == std::get<0>(keys_[begin]); ++end) {
        lowest = std::min(lowest, std::get<2>(keys_[end]));
        highest = std::max(highest, std::get<2>(keys_[end]));
      }
      if (lowest == highest) return false;  // a state of one alternative alone
      for (std::size_t i = begin; i < end && !conflict; ++i) {
        const auto& [state, hash, alt, stack] = keys_[i];
        for (std::size_t j = i + 1; j < end && std::get<1>(keys_[j]) == hash && !conflict; ++j)
          conflict = std::get<2>(keys_[j]) != alt && *std::get<3>(keys_[j]) == *stack;
      }
    }
    return conflict;
  }

  // One stack node per stack below and return state within a prediction: the engine built a node
  // for every rule call it followed, and the merges of configurations compared the equal stacks
  // in nodes of their own node by node to the bottom; shared, those comparisons stop at once.
  const Ref<antlr4::atn::PredictionContext>& pushed(Ref<antlr4::atn::ATNConfig> const& config,
                                                    antlr4::atn::Transition* call) {
    const std::size_t back = static_cast<antlr4::atn::RuleTransition*>(call)->followState->stateNumber;
    auto [at, added] = pushed_.try_emplace({config->context.get(), back});
    if (added) at->second = antlr4::atn::SingletonPredictionContext::create(config->context, back);
    return at->second;
  }

  void closureCheckingStopState(Ref<antlr4::atn::ATNConfig> const& config, antlr4::atn::ATNConfigSet* configs,
                                antlr4::atn::ATNConfig::Set& closureBusy, bool collectPredicates, bool fullCtx,
                                int depth, bool treatEofAsEpsilon) override {
    using antlr4::atn::ATNConfig;
    using antlr4::atn::PredictionContext;
    // Each enclosing context popped is a level of recursion here: every so many levels, ask how
    // much stack is left.
    const RecursionLevel level(recursion_);
    if (recursion_ % kLevelsBetweenStackChecks == 0 && stack_nearly_exhausted()) throw NestingTooDeep(recursion_);
    if (config->state->getStateType() == antlr4::atn::ATNState::RULE_STOP) {
      const Ref<PredictionContext>& context = config->context;
      if (!context->isEmpty()) {
        // Back to each return state the stack holds; an empty stack top is the end of the
        // decision's own rule.
        for (std::size_t i = 0; i < context->size(); ++i) {
          const std::size_t back = context->getReturnState(i);
          if (back == PredictionContext::EMPTY_RETURN_STATE) {
            if (fullCtx) {
              configs->add(std::make_shared<ATNConfig>(config, config->state, PredictionContext::EMPTY), &mergeCache);
            } else {
              closure_(config, configs, closureBusy, collectPredicates, fullCtx, depth, treatEofAsEpsilon);
            }
            continue;
          }
          auto popped =
              std::make_shared<ATNConfig>(atn.states[back], config->alt, context->getParent(i), config->semanticContext);
          // how far the configuration reached into the outer context, and its precedence
          // filter bit, go along
          popped->reachesIntoOuterContext = config->reachesIntoOuterContext;
          closureCheckingStopState(popped, configs, closureBusy, collectPredicates, fullCtx, depth - 1,
                                   treatEofAsEpsilon);
        }
        return;
      }
      if (fullCtx) {
        // the end of the start rule
        configs->add(config, &mergeCache);
        return;
      }
      // No stack in the fast mode: the follow links of the rule are chased below.
    }
    closure_(config, configs, closureBusy, collectPredicates, fullCtx, depth, treatEofAsEpsilon);
  }

  void closure_(Ref<antlr4::atn::ATNConfig> const& config, antlr4::atn::ATNConfigSet* configs,
                antlr4::atn::ATNConfig::Set& closureBusy, bool collectPredicates, bool fullCtx, int depth,
                bool treatEofAsEpsilon) override {
    using antlr4::atn::Transition;
    antlr4::atn::ATNState* state = config->state;
    // A state with a transition on a token is a configuration of the set (an EOF transition
    // may be followed as well, so the loop runs on).
    if (!state->epsilonOnlyTransitions) configs->add(config, &mergeCache);
    const std::size_t state_kind = state->getStateType();
    const bool leaves_rule = state_kind == antlr4::atn::ATNState::RULE_STOP;
    // The engine drops a loop entry's first edge only at the entry of a precedence loop: every
    // other state is answered no here, without the call and its second look at the kind.
    const bool may_drop_entry = state_kind == antlr4::atn::ATNState::STAR_LOOP_ENTRY &&
                                static_cast<antlr4::atn::StarLoopEntryState*>(state)->isPrecedenceDecision;
    for (std::size_t i = 0; i < state->transitions.size(); ++i) {
      if (i == 0 && may_drop_entry && canDropLoopEntryEdgeInLeftRecursiveRule(config.get())) continue;
      Transition* step = state->transitions[i];
      const auto kind = step->getSerializationType();
      const bool collect = collectPredicates && kind != Transition::ACTION;
      antlr4::atn::ATNState* to = step->target;
      if ((kind == Transition::EPSILON || kind == Transition::RULE) && !leaves_rule && to->epsilonOnlyTransitions &&
          to->getStateType() != antlr4::atn::ATNState::RULE_STOP) {
        // A configuration on a state of epsilon steps alone is neither kept in the set nor marked
        // busy: the closure only passes through it, so it lives here rather than on the heap.
        antlr4::atn::ATNConfig passing = kind == Transition::RULE
                                             ? antlr4::atn::ATNConfig(config, to, pushed(config, step))
                                             : antlr4::atn::ATNConfig(config, to);
        closureCheckingStopState(Ref<antlr4::atn::ATNConfig>(Ref<antlr4::atn::ATNConfig>(), &passing), configs,
                                 closureBusy, collect, fullCtx, depth + (kind == Transition::RULE && depth >= 0),
                                 treatEofAsEpsilon);
        continue;
      }
      Ref<antlr4::atn::ATNConfig> next = getEpsilonTarget(config, step, collect, depth == 0, fullCtx, treatEofAsEpsilon);
      if (next == nullptr) continue;
      int next_depth = depth;
      if (leaves_rule) {
        // Off the end of a rule with no stack: into the outer context, by a follow link.
        if (_dfa != nullptr && _dfa->isPrecedenceDfa() &&
            static_cast<antlr4::atn::EpsilonTransition*>(step)->outermostPrecedenceReturn() ==
                _dfa->atnStartState->ruleIndex) {
          next->setPrecedenceFilterSuppressed(true);
        }
        ++next->reachesIntoOuterContext;
        if (!closureBusy.insert(next).second) continue;  // a right-recursive rule
        configs->dipsIntoOuterContext = true;
        --next_depth;
      } else {
        if (!step->isEpsilon() && !closureBusy.insert(next).second) continue;  // EOF* and EOF+
        // Once out of the decision's own rule, the depth stays negative.
        if (kind == Transition::RULE && next_depth >= 0) ++next_depth;
      }
      closureCheckingStopState(next, configs, closureBusy, collect, fullCtx, next_depth, treatEofAsEpsilon);
    }
  }

 private:
  static constexpr std::size_t kLevelsBetweenStackChecks = 64;
  struct RecursionLevel {
    std::size_t& level;
    explicit RecursionLevel(std::size_t& l) : level(++l) {}
    ~RecursionLevel() { --level; }
  };
  std::size_t recursion_ = 0;  // closures under way on this simulator
  // conflict_ends_prediction's state, stack hash, alternative and stack per configuration
  std::vector<std::tuple<std::size_t, std::size_t, std::size_t, const antlr4::atn::PredictionContext*>> keys_;
  // The stacks pushed() made in this prediction, by the stack below and the return state.
  std::unordered_map<std::pair<const void*, std::size_t>, Ref<antlr4::atn::PredictionContext>, StepConfigSet::PairHash>
      pushed_;
  StepConfigSet::Merges merges_;  // the merges of this prediction's stacks, by their addresses
};

}  // namespace hotspots_lumora::languages
