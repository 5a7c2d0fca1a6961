#pragma once

// A generated parser whose predictions go through a simulator of the language's own (one that
// answers some decisions itself, or predicts in a way of its own), over the generated
// parser's decision caches; and the base of the simulators that answer from tables of the
// whole text. Every simulator here follows the engine's closures without its type casts
// (typed_closure.hpp).

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/prediction/children_reservation.hpp"
#include "hotspots_lumora/languages/prediction/first_token_alternatives.hpp"
#include "hotspots_lumora/languages/lexing/stream_tokens.hpp"
#include "hotspots_lumora/languages/prediction/typed_closure.hpp"

namespace hotspots_lumora::languages {

// Its contexts get room for their children as each alternative is chosen (see
// children_reservation.hpp): a tree of short rules grown a child at a time reallocates its
// children vectors once or twice over.
template <class Generated, class Predictions>
class PredictingParser : public Generated {
 public:
  explicit PredictingParser(antlr4::TokenStream* input)
      : Generated(input), children_(&children_of(this->getATN())) {
    auto* generated = this->template getInterpreter<antlr4::atn::ParserATNSimulator>();
    auto* own = new Predictions(this, this->getATN(), generated->decisionToDFA, generated->getSharedContextCache());
    delete generated;
    this->_interpreter = own;
  }

  void enterOuterAlt(antlr4::ParserRuleContext* localctx, std::size_t alt) override {
    Generated::enterOuterAlt(localctx, alt);
    if (this->_buildParseTrees) make_room_for_children(*children_, localctx, alt);
  }

 private:
  // Looked up once a grammar: a parser is made for every text and, in some languages, for
  // every line or member of one.
  static const ChildrenByAlternative& children_of(const antlr4::atn::ATN& atn) {
    static const ChildrenByAlternative& table = children_by_alternative(atn);
    return table;
  }

  const ChildrenByAlternative* children_;
};

// The engine's prediction of `decision` with full context (its answer in the full-context
// pass), asked of `sim` in whatever mode it is in; its mode is as before afterwards, also where
// the prediction throws.
inline std::size_t full_context_prediction(TypedClosureSimulator& sim, antlr4::TokenStream* input,
                                           std::size_t decision, antlr4::ParserRuleContext* outer_context) {
  struct ModeBack {
    TypedClosureSimulator& sim;
    antlr4::atn::PredictionMode mode;
    ~ModeBack() { sim.setPredictionMode(mode); }
  } mode_back{sim, sim.getPredictionMode()};
  sim.setPredictionMode(antlr4::atn::PredictionMode::LL);
  return sim.TypedClosureSimulator::adaptivePredict(input, decision, outer_context);
}

// Predictions that never read with full context. The driver asks for full context in its
// second stage; with these it predicts as in the fast stage and recovers from syntax errors
// instead of bailing. For grammars that take any token somewhere, where full context would
// settle a construct left open (a block typed before its end) by reading on to the end of the
// text at every decision inside it: the cost of that grows with the square of the text.
class LocalPredictions : public TypedClosureSimulator {
 public:
  using TypedClosureSimulator::TypedClosureSimulator;

  std::size_t adaptivePredict(antlr4::TokenStream* input, std::size_t decision,
                              antlr4::ParserRuleContext* outer_context) override {
    if (getPredictionMode() != antlr4::atn::PredictionMode::SLL) setPredictionMode(antlr4::atn::PredictionMode::SLL);
    return TypedClosureSimulator::adaptivePredict(input, decision, outer_context);
  }
};

// Predictions that read with full context at the decisions of a few rules in the fast stage
// too, and in the fast way at every other decision. For island grammars whose readings of a
// construct meet again a few tokens on in the same states (a construct at a token, or the
// token passed over and the scan begun at the next): with the stacks of every caller merged,
// the fast stage takes that for an ambiguity, chooses the first construct and fails a little
// later, and the whole text goes to the full-context pass. Full context at those decisions
// alone gives the reading that pass gives, at the cost of those decisions only.
class FullContextRulePredictions : public TypedClosureSimulator {
 public:
  FullContextRulePredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn,
                             std::vector<antlr4::dfa::DFA>& dfa, antlr4::atn::PredictionContextCache& cache,
                             std::initializer_list<std::size_t> rules)
      : TypedClosureSimulator(parser, atn, dfa, cache), with_full_context_(atn.decisionToState.size(), false) {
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
      return TypedClosureSimulator::adaptivePredict(input, decision, outer_context);
    }
    return full_context_prediction(*this, input, decision, outer_context);
  }

 private:
  std::vector<bool> with_full_context_;
  bool enabled_ = true;
};

// The groups a prediction may pass over, per token of a filled stream: the closer of a group
// that may be passed over wherever it stands (`anywhere`), or only where no parenthesis or
// square bracket has been opened since the prediction's first token and not closed, nor one
// closed that was opened before it (`at_top`); 0 for none. `bracket` is +1 for an opening
// parenthesis, -1 for a closing one, +2 and -2 for square brackets, 0 for any other token.
struct PassableGroups {
  std::vector<std::size_t> anywhere;
  std::vector<std::size_t> at_top;
  std::vector<signed char> bracket;
};

// A filled token stream as one prediction reads it, passing over the inside of the groups
// that `groups` allows: after an opener passed over comes its closer. Its indexes are those of
// the stream, which it never moves, so the parser's own predicates and errors see the stream
// as it is. The tokens read are kept in `path` (one prediction's worth), so that the engine
// can go back to its first token and read again.
class PassingOverTokenStream final : public antlr4::TokenStream {
 public:
  PassingOverTokenStream(antlr4::BufferedTokenStream& tokens, const std::vector<std::size_t>& types,
                         const PassableGroups& groups, std::size_t index, std::vector<std::size_t>& path)
      : tokens_(tokens), types_(types), groups_(groups), path_(path) {
    path_.assign(1, index);
  }

  antlr4::Token* LT(ssize_t k) override {
    if (k < 0) return path_[at_] + k < types_.size() ? tokens_.get(path_[at_] + k) : nullptr;
    return tokens_.get(ahead(k));
  }
  std::size_t LA(ssize_t i) override {
    if (i < 0) return path_[at_] + i < types_.size() ? types_[path_[at_] + i] : antlr4::Token::INVALID_TYPE;
    return types_[ahead(i)];
  }
  void consume() override {
    if (types_[path_[at_]] == antlr4::Token::EOF) throw antlr4::IllegalStateException("cannot consume EOF");
    if (at_ + 1 == path_.size()) extend();
    ++at_;
  }
  ssize_t mark() override { return -1; }
  void release(ssize_t /*marker*/) override {}
  std::size_t index() override { return path_[at_]; }
  // Only to a token read before (the engine goes back to where it began).
  void seek(std::size_t index) override {
    at_ = static_cast<std::size_t>(std::lower_bound(path_.begin(), path_.end(), index) - path_.begin());
    if (at_ == path_.size()) at_ = path_.size() - 1;
  }
  std::size_t size() override { return types_.size(); }
  std::string getSourceName() const override { return tokens_.getSourceName(); }
  antlr4::Token* get(std::size_t index) const override { return tokens_.get(index); }
  antlr4::TokenSource* getTokenSource() const override { return tokens_.getTokenSource(); }
  std::string getText(const antlr4::misc::Interval& interval) override { return tokens_.getText(interval); }
  std::string getText() override { return tokens_.getText(); }
  std::string getText(antlr4::RuleContext* ctx) override { return tokens_.getText(ctx); }
  std::string getText(antlr4::Token* start, antlr4::Token* stop) override { return tokens_.getText(start, stop); }

 private:
  // The index of the k-th token from here (1: this one), the last one at the end.
  std::size_t ahead(ssize_t k) {
    const std::size_t want = at_ + static_cast<std::size_t>(k > 0 ? k - 1 : 0);
    while (path_.size() <= want && types_[path_.back()] != antlr4::Token::EOF) extend();
    return path_[std::min(want, path_.size() - 1)];
  }

  void extend() {
    const std::size_t p = path_.back();
    if (groups_.anywhere[p] != 0) {
      path_.push_back(groups_.anywhere[p]);
      return;
    }
    if (parens_ == 0 && squares_ == 0 && !escaped_ && groups_.at_top[p] != 0) {
      path_.push_back(groups_.at_top[p]);
      return;
    }
    switch (groups_.bracket[p]) {
      case 1: ++parens_; break;
      case -1: escaped_ = escaped_ || parens_-- == 0; break;
      case 2: ++squares_; break;
      case -2: escaped_ = escaped_ || squares_-- == 0; break;
      default: break;
    }
    path_.push_back(p + 1);
  }

  antlr4::BufferedTokenStream& tokens_;
  const std::vector<std::size_t>& types_;
  const PassableGroups& groups_;
  std::vector<std::size_t>& path_;
  std::size_t at_ = 0;
  int parens_ = 0;
  int squares_ = 0;
  bool escaped_ = false;
};

// A simulator that answers some decisions itself from the token types of the whole text, read
// once per token stream, and leaves the others, and any it answers with 0, to the engine.
class TokenTablePredictions : public TypedClosureSimulator {
 public:
  using TypedClosureSimulator::TypedClosureSimulator;

  std::size_t adaptivePredict(antlr4::TokenStream* input, std::size_t decision,
                              antlr4::ParserRuleContext* outer_context) override {
    if (input != prepared_for_) {
      prepared_for_ = input;
      types_.clear();
      ready_ = false;
      stream_ = dynamic_cast<antlr4::BufferedTokenStream*>(input);
      if (auto* stream = stream_) {
        stream->fill();
        const auto& all = tokens_of(*stream);
        types_.reserve(all.size());
        for (const auto& token : all) types_.push_back(token->getType());
        ready_ = !types_.empty() && types_.back() == antlr4::Token::EOF && prepare(types_);
      }
    }
    if (first_tokens_ != nullptr && getPredictionMode() == antlr4::atn::PredictionMode::SLL) {
      const std::size_t alt = with_second_token_ ? first_tokens_->only_alternative(decision, input->LA(1), input->LA(2))
                                                 : first_tokens_->only_alternative(decision, input->LA(1));
      if (alt != 0) return alt;
    }
    const std::size_t alt = ready_ ? own_prediction(input->index(), decision, outer_context) : 0;
    return alt != 0 ? alt : TypedClosureSimulator::adaptivePredict(input, decision, outer_context);
  }

  // Reads the token types of the text again at the next decision: for a parse entry that
  // retypes the tokens of a stream between two parses of it.
  void forget_text() { prepared_for_ = nullptr; }

  // Whether the fast stage answers the decisions that the next token settles from their tables.
  bool answers_first_token_decisions() const { return first_tokens_ != nullptr; }

 protected:
  // Builds the tables for a text (its token types, end of input last); false leaves every
  // decision of the text to the engine. A parser that answers from the tokens alone needs none.
  virtual bool prepare(const std::vector<std::size_t>& /*types*/) { return true; }
  // The alternative of `decision` before token `index`, or 0 for the engine's.
  virtual std::size_t own_prediction(std::size_t index, std::size_t decision,
                                     antlr4::ParserRuleContext* outer_context) = 0;

  const std::vector<std::size_t>& types() const { return types_; }
  // The stream of the text being predicted.
  antlr4::TokenStream* input() const { return prepared_for_; }

  // In the fast stage, the decisions that the next token decides alone are answered from the
  // grammar's table of them (first_token_alternatives.hpp) before any other way; with
  // `second_token`, so are those that the next two tokens decide.
  void answer_first_token_decisions(bool second_token = false) {
    first_tokens_ = &FirstTokenAlternatives::of(atn);
    with_second_token_ = second_token;
  }

  // The lowest alternative of `decision` that can begin with the token at `index`
  // (FirstTokenAlternatives::lowest_first_alternative): the engine's answer wherever the
  // simulator can tell that a parse of the whole text goes through that alternative's reading.
  std::size_t lowest_first_alternative(std::size_t decision, std::size_t index) {
    FirstTokenAlternatives& tables = first_tokens_ != nullptr ? *first_tokens_ : FirstTokenAlternatives::of(atn);
    return index < types_.size() ? tables.lowest_first_alternative(decision, types_[index]) : 0;
  }

  // The engine's prediction of `decision` before token `index`, reading the text as
  // PassingOverTokenStream does with `groups`. For decisions whose every reading takes what
  // stands inside such a group as a whole, whatever it holds: the answer is the one the
  // engine gives over the whole text, found without looking into a group (nor building
  // prediction states for every token of every body it looks through).
  std::size_t predict_passing_over(std::size_t index, std::size_t decision, antlr4::ParserRuleContext* outer_context,
                                   const PassableGroups& groups) {
    PassingOverTokenStream view(*stream_, types_, groups, index, path_);
    return TypedClosureSimulator::adaptivePredict(&view, decision, outer_context);
  }

 private:
  antlr4::TokenStream* prepared_for_ = nullptr;
  antlr4::BufferedTokenStream* stream_ = nullptr;
  std::vector<std::size_t> path_;
  std::vector<std::size_t> types_;
  bool ready_ = false;
  FirstTokenAlternatives* first_tokens_ = nullptr;
  bool with_second_token_ = false;
};

// A simulator that answers, in the fast stage, the decisions that the next token settles from
// the grammar's next-token tables (first_token_alternatives.hpp) and leaves every other one to
// the engine: for grammars whose every plain token is a choice and a round of a loop, or whose
// filler tokens are passed over at once (BalancedBlockParser::pass_filler_tokens, which needs
// the tables' answers).
class FirstTokenPredictions : public TokenTablePredictions {
 public:
  FirstTokenPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn, std::vector<antlr4::dfa::DFA>& dfa,
                        antlr4::atn::PredictionContextCache& cache)
      : TokenTablePredictions(parser, atn, dfa, cache) {
    answer_first_token_decisions();
  }

 private:
  std::size_t own_prediction(std::size_t /*index*/, std::size_t /*decision*/,
                             antlr4::ParserRuleContext* /*outer_context*/) override {
    return 0;
  }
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

// The decision that chooses among a rule's alternatives: the block its start leads to, which
// need not be the first of the rule's decisions by number (decision_of's); kNoDecision where
// the rule's start leads to no decision.
inline std::size_t alternatives_decision_of(const antlr4::atn::ATN& atn, std::size_t rule) {
  const auto* block = dynamic_cast<const antlr4::atn::DecisionState*>(atn.ruleToStartState[rule]->transitions[0]->target);
  return block != nullptr && block->decision >= 0 ? static_cast<std::size_t>(block->decision) : kNoDecision;
}

// The alternative of `decision` that enters `rule` before reading any token (0 if none).
inline std::size_t alt_entering_rule(const antlr4::atn::ATN& atn, std::size_t decision, std::size_t rule) {
  if (decision == kNoDecision) return 0;
  const antlr4::atn::ATNState* state = atn.decisionToState[decision];
  for (std::size_t t = 0; t < state->transitions.size(); ++t) {
    const antlr4::atn::Transition* step = state->transitions[t];
    for (std::size_t hops = 0; step != nullptr && hops < 16; ++hops) {
      if (step->getSerializationType() == antlr4::atn::Transition::RULE) {
        if (step->target->ruleIndex == rule) return t + 1;
        break;
      }
      if (!step->isEpsilon() || step->target->transitions.size() != 1) break;
      step = step->target->transitions[0];
    }
  }
  return 0;
}

// Per token type, whether the first "any token but these" set of `rule` (a token rule written
// ~( ... )) takes it; all false where the rule has none.
inline std::vector<bool> not_set_of_rule(const antlr4::atn::ATN& atn, std::size_t rule) {
  std::vector<bool> in_set(atn.maxTokenType + 1, false);
  for (const antlr4::atn::ATNState* state : atn.states) {
    if (state == nullptr || state->ruleIndex != rule) continue;
    for (const antlr4::atn::Transition* t : state->transitions) {
      if (t->getSerializationType() != antlr4::atn::Transition::NOT_SET) continue;
      for (std::size_t type = 1; type <= atn.maxTokenType; ++type) in_set[type] = t->matches(type, 0, atn.maxTokenType);
      return in_set;
    }
  }
  return in_set;
}

// The first index at or after each of `n` tokens where `stop` holds, or `n`; one entry more,
// for the position after the last token.
template <class Stop>
std::vector<std::size_t> next_index_where(std::size_t n, Stop stop) {
  std::vector<std::size_t> next(n + 1, n);
  for (std::size_t i = n; i-- > 0;) next[i] = stop(i) ? i : next[i + 1];
  return next;
}

// For each `opener` among `types`, the index of the `closer` that pairs with it by counting
// alone (each closer closes the nearest opener still open, a closer with none open closes
// nothing), else `none`; `none` for every other token.
inline std::vector<std::size_t> paired_by_count(const std::vector<std::size_t>& types, std::size_t opener,
                                                std::size_t closer, std::size_t none) {
  std::vector<std::size_t> pairs(types.size(), none);
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < types.size(); ++i) {
    if (types[i] == opener) {
      open.push_back(i);
    } else if (types[i] == closer && !open.empty()) {
      pairs[open.back()] = i;
      open.pop_back();
    }
  }
  return pairs;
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
