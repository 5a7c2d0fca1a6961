#pragma once

// A generated parser whose predictions go through a simulator of the language's own (one that
// answers some decisions itself, or predicts in a way of its own), over the generated
// parser's decision caches; and the base of the simulators that answer from tables of the
// whole text.

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include <antlr4-runtime.h>

namespace hotspots_lumora::languages {

template <class Generated, class Predictions>
class PredictingParser : public Generated {
 public:
  explicit PredictingParser(antlr4::TokenStream* input) : Generated(input) {
    auto* generated = this->template getInterpreter<antlr4::atn::ParserATNSimulator>();
    auto* own = new Predictions(this, this->getATN(), generated->decisionToDFA, generated->getSharedContextCache());
    delete generated;
    this->_interpreter = own;
  }
};

// Predictions that never read with full context. The driver asks for full context in its
// second stage; with these it predicts as in the fast stage and recovers from syntax errors
// instead of bailing. For grammars that take any token somewhere, where full context would
// settle a construct left open (a block typed before its end) by reading on to the end of the
// text at every decision inside it: the cost of that grows with the square of the text.
class LocalPredictions : public antlr4::atn::ParserATNSimulator {
 public:
  using antlr4::atn::ParserATNSimulator::ParserATNSimulator;

  std::size_t adaptivePredict(antlr4::TokenStream* input, std::size_t decision,
                              antlr4::ParserRuleContext* outer_context) override {
    if (getPredictionMode() != antlr4::atn::PredictionMode::SLL) setPredictionMode(antlr4::atn::PredictionMode::SLL);
    return ParserATNSimulator::adaptivePredict(input, decision, outer_context);
  }
};

// Predictions that read with full context at the decisions of a few rules in the fast stage
// too, and in the fast way at every other decision. For island grammars whose readings of a
// construct meet again a few tokens on in the same states (a construct at a token, or the
// token passed over and the scan begun at the next): with the stacks of every caller merged,
// the fast stage takes that for an ambiguity, chooses the first construct and fails a little
// later, and the whole text goes to the full-context pass. Full context at those decisions
// alone gives the reading that pass gives, at the cost of those decisions only.
class FullContextRulePredictions : public antlr4::atn::ParserATNSimulator {
 public:
  FullContextRulePredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn,
                             std::vector<antlr4::dfa::DFA>& dfa, antlr4::atn::PredictionContextCache& cache,
                             std::initializer_list<std::size_t> rules)
      : ParserATNSimulator(parser, atn, dfa, cache), with_full_context_(atn.decisionToState.size(), false) {
    for (std::size_t d = 0; d < atn.decisionToState.size(); ++d)
      with_full_context_[d] = std::find(rules.begin(), rules.end(), atn.decisionToState[d]->ruleIndex) != rules.end();
  }

  // Off, every decision is predicted as the engine predicts it in the current mode.
  void set_full_context_decisions(bool on) { enabled_ = on; }

  std::size_t adaptivePredict(antlr4::TokenStream* input, std::size_t decision,
                              antlr4::ParserRuleContext* outer_context) override {
    const auto mode = getPredictionMode();
    if (!enabled_ || decision >= with_full_context_.size() || !with_full_context_[decision] ||
        mode != antlr4::atn::PredictionMode::SLL) {
      return ParserATNSimulator::adaptivePredict(input, decision, outer_context);
    }
    setPredictionMode(antlr4::atn::PredictionMode::LL);
    const std::size_t alt = ParserATNSimulator::adaptivePredict(input, decision, outer_context);
    setPredictionMode(mode);
    return alt;
  }

 private:
  std::vector<bool> with_full_context_;
  bool enabled_ = true;
};

// A simulator that answers some decisions itself from the token types of the whole text, read
// once per token stream, and leaves the others, and any it answers with 0, to the engine.
class TokenTablePredictions : public antlr4::atn::ParserATNSimulator {
 public:
  using antlr4::atn::ParserATNSimulator::ParserATNSimulator;

  std::size_t adaptivePredict(antlr4::TokenStream* input, std::size_t decision,
                              antlr4::ParserRuleContext* outer_context) final {
    if (input != prepared_for_) {
      prepared_for_ = input;
      types_.clear();
      ready_ = false;
      if (auto* stream = dynamic_cast<antlr4::BufferedTokenStream*>(input)) {
        stream->fill();
        types_.reserve(stream->size());
        for (std::size_t i = 0; i < stream->size(); ++i) types_.push_back(stream->get(i)->getType());
        ready_ = !types_.empty() && types_.back() == antlr4::Token::EOF && prepare(types_);
      }
    }
    const std::size_t alt = ready_ ? own_prediction(input->index(), decision, outer_context) : 0;
    return alt != 0 ? alt : ParserATNSimulator::adaptivePredict(input, decision, outer_context);
  }

 protected:
  // Builds the tables for a text (its token types, end of input last); false leaves every
  // decision of the text to the engine.
  virtual bool prepare(const std::vector<std::size_t>& types) = 0;
  // The alternative of `decision` before token `index`, or 0 for the engine's.
  virtual std::size_t own_prediction(std::size_t index, std::size_t decision,
                                     antlr4::ParserRuleContext* outer_context) = 0;

  const std::vector<std::size_t>& types() const { return types_; }

 private:
  antlr4::TokenStream* prepared_for_ = nullptr;
  std::vector<std::size_t> types_;
  bool ready_ = false;
};

inline constexpr std::size_t kNoDecision = static_cast<std::size_t>(-1);

// The decision of a rule's state of the given type (the first of the rule when `type` is 0),
// or kNoDecision.
inline std::size_t decision_of(const antlr4::atn::ATN& atn, std::size_t rule, std::size_t type = 0) {
  for (std::size_t d = 0; d < atn.decisionToState.size(); ++d) {
    antlr4::atn::ATNState* state = atn.decisionToState[d];
    if (state->ruleIndex == rule && (type == 0 || state->getStateType() == type)) return d;
  }
  return kNoDecision;
}

// The first index at or after each of `n` tokens where `stop` holds, or `n`; one entry more,
// for the position after the last token.
template <class Stop>
std::vector<std::size_t> next_index_where(std::size_t n, Stop stop) {
  std::vector<std::size_t> next(n + 1, n);
  for (std::size_t i = n; i-- > 0;) next[i] = stop(i) ? i : next[i + 1];
  return next;
}

// The blocks open around a decision, innermost first: for every context from `outer_context`
// outwards whose rule is the `rule` of an entry of `blocks`, that entry's index as a `Kind`.
template <class Kind, class Blocks>
void open_blocks_around(antlr4::ParserRuleContext* outer_context, const Blocks& blocks, std::vector<Kind>& open) {
  open.clear();
  for (antlr4::tree::ParseTree* node = outer_context; node != nullptr; node = node->parent) {
    const std::size_t rule = static_cast<antlr4::ParserRuleContext*>(node)->getRuleIndex();
    for (std::size_t k = 0; k < blocks.size(); ++k) {
      if (blocks[k].rule == rule) open.push_back(static_cast<Kind>(k));
    }
  }
}

// The alternative of a two-way loop-back decision that leaves the loop (0 if none).
inline std::size_t loop_exit_alt(const antlr4::atn::ATN& atn, std::size_t decision) {
  if (decision == kNoDecision) return 0;
  const antlr4::atn::ATNState* state = atn.decisionToState[decision];
  if (state->transitions.size() != 2) return 0;
  for (std::size_t t = 0; t < state->transitions.size(); ++t) {
    if (state->transitions[t]->target->getStateType() == antlr4::atn::ATNState::LOOP_END) return t + 1;
  }
  return 0;
}

// The alternative of a two-way loop-back decision whose exit is `exit_alt`, given whether
// another round (`stays`) and leaving (`leaves`) can each still complete the parse: the first
// of those that can in the grammar's order (a greedy loop lists staying first), or 0.
inline std::size_t loop_choice(std::size_t exit_alt, bool stays, bool leaves) {
  const std::size_t loop = 3 - exit_alt;
  if (stays && leaves) return std::min(loop, exit_alt);
  return stays ? loop : (leaves ? exit_alt : 0);
}

// How many of `context` and the rules around it satisfy `counts(rule index)`.
template <class Counts>
std::size_t enclosing_count(antlr4::tree::ParseTree* context, Counts counts) {
  std::size_t n = 0;
  for (antlr4::tree::ParseTree* node = context; node != nullptr; node = node->parent) {
    n += counts(static_cast<antlr4::ParserRuleContext*>(node)->getRuleIndex()) ? 1 : 0;
  }
  return n;
}

}  // namespace hotspots_lumora::languages
