#include "hotspots_lumora/languages/prediction/balanced_blocks.hpp"

#include <typeinfo>
#include <utility>

#include "hotspots_lumora/languages/prediction/first_token_alternatives.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/languages/prediction/unmatched_openers.hpp"

namespace hotspots_lumora::languages {

namespace {

antlr4::Token& token_at(antlr4::BufferedTokenStream& tokens, std::size_t index) { return *tokens.get(index); }

}  // namespace

PassedTokens::PassedTokens(antlr4::BufferedTokenStream& tokens, std::size_t channel, std::size_t first,
                           std::size_t last)
    : antlr4::CommonToken({token_at(tokens, first).getTokenSource(), token_at(tokens, first).getInputStream()},
                          antlr4::Token::INVALID_TYPE, channel, token_at(tokens, first).getStartIndex(),
                          token_at(tokens, last).getStopIndex()),
      tokens_(tokens),
      channel_(channel),
      first_(first),
      last_(last) {
  const antlr4::Token& head = token_at(tokens, first);
  setLine(head.getLine());
  setCharPositionInLine(head.getCharPositionInLine());
  setTokenIndex(head.getTokenIndex());
}

std::string PassedTokens::getText() const {
  std::string text;
  for_each([&text](const antlr4::Token& token) { text += token.getText(); });
  return text;
}

void BalancedBlockParser::setErrorHandler(const std::shared_ptr<antlr4::ANTLRErrorStrategy>& handler) {
  InterruptibleParser::setErrorHandler(handler);
  handler_bails_ = dynamic_cast<antlr4::BailErrorStrategy*>(_errHandler.get()) != nullptr;
}

void BalancedBlockParser::setTokenStream(antlr4::TokenStream* input) {
  InterruptibleParser::setTokenStream(input);
  seen_input_ = nullptr;
}

// By the address of the class's one type object, as is_supplied_closer tells its class.
bool is_passed_tokens(const antlr4::Token* token) {
  return token != nullptr && &typeid(*token) == &typeid(PassedTokens);
}

void BalancedBlockParser::pair_blocks(antlr4::CommonTokenStream& tokens, const Braces& braces,
                                      std::span<const std::size_t> held, const HeldConstructs* constructs) {
  paired_for_ = &tokens;
  paired_braces_ = braces;
  paired_held_ = held.data();
  paired_constructs_ = constructs;
  channel_ = channel_of(tokens);
  tokens.fill();
  const auto& all = tokens_of(tokens);
  const std::size_t n = all.size();
  closer_of_.assign(n, 0);
  // The channel's types, for the constructs to look around a token.
  std::vector<std::size_t> types;
  if (constructs != nullptr) {
    types.reserve(n);
    for (const auto& token : all) {
      if (token->getChannel() == channel_) types.push_back(token->getType());
    }
  }
  // What each type is to the pairing, looked up once a token: most tokens are none of these.
  enum : unsigned char { kOpens = 1, kCloses = 2, kHeld = 4 };
  std::vector<unsigned char> kinds;
  const auto mark = [&kinds](std::size_t type, unsigned char kind) {
    if (type >= kinds.size()) kinds.resize(type + 1, 0);
    kinds[type] |= kind;
  };
  for (const std::size_t type : held) mark(type, kHeld);
  mark(braces.opener, kOpens);
  mark(braces.other_opener, kOpens);
  mark(braces.closer, kCloses);
  mark(braces.other_closer, kCloses);
  struct Open {
    std::size_t index;
    bool spoilt;
  };
  std::vector<Open> open;
  std::size_t at = 0;  // the token's place among the channel's
  for (std::size_t i = 0; i < n; ++i) {
    const antlr4::Token& token = *all[i];
    if (token.getChannel() != channel_) continue;
    const std::size_t type = token.getType();
    const std::size_t here = at++;
    const unsigned char kind = type < kinds.size() ? kinds[type] : 0;
    if (kind == 0 && constructs == nullptr) continue;
    if ((kind & kOpens) != 0) {
      open.push_back({i, false});
    } else if (!open.empty() && !open.back().spoilt &&
               ((kind & kHeld) != 0 ||
                (constructs != nullptr && (kind & kCloses) == 0 && constructs->holds(types, here)))) {
      // Every block open here holds it; those below a spoilt one are spoilt already.
      for (auto o = open.rbegin(); o != open.rend() && !o->spoilt; ++o) o->spoilt = true;
    } else if ((kind & kCloses) != 0 && !open.empty()) {
      // A closer the pre-pass supplied: a listener may ask whether a node holds one, which a
      // passed run would hide.
      if (is_supplied_closer(&token)) {
        for (Open& o : open) o.spoilt = true;
      }
      if (!open.back().spoilt) closer_of_[open.back().index] = i;
      open.pop_back();
    }
  }
}

antlr4::CommonTokenStream* BalancedBlockParser::passable_stream() {
  // Only the fast stage reads as the grammar does to the pairing closer for certain: the
  // full-context stage recovers from errors, which a block cut short by the end of the text
  // meets, and listeners of the parse expect every token.
  // A parser's simulator is a parser simulator: no cast to ask for at every block and filler.
  if (!_buildParseTrees || !_parseListeners.empty() ||
      static_cast<antlr4::atn::ParserATNSimulator*>(_interpreter)->getPredictionMode() !=
          antlr4::atn::PredictionMode::SLL ||
      !handler_bails_) {
    return nullptr;
  }
  if (_input != seen_input_) {
    seen_input_ = _input;
    seen_tokens_ = dynamic_cast<antlr4::CommonTokenStream*>(_input);
  }
  return seen_tokens_;
}

void BalancedBlockParser::pass_balanced_block(std::size_t opener, std::size_t closer) {
  pass_block(Braces{opener, closer, opener, closer}, {}, nullptr);
}

void BalancedBlockParser::pass_balanced_block(std::size_t opener, std::size_t closer,
                                              std::span<const std::size_t> held) {
  pass_block(Braces{opener, closer, opener, closer}, held, nullptr);
}

void BalancedBlockParser::pass_balanced_block(std::size_t opener, std::size_t closer,
                                              std::span<const std::size_t> held, const HeldConstructs& constructs) {
  pass_block(Braces{opener, closer, opener, closer}, held, &constructs);
}

void BalancedBlockParser::pass_balanced_block(std::size_t opener, std::size_t other_opener, std::size_t closer,
                                              std::size_t other_closer) {
  pass_block(Braces{opener, closer, other_opener, other_closer}, {}, nullptr);
}

void BalancedBlockParser::pass_block(const Braces& braces, std::span<const std::size_t> held,
                                     const HeldConstructs* constructs) {
  antlr4::CommonTokenStream* tokens = passable_stream();
  if (tokens == nullptr) return;
  if (tokens != paired_for_ || !(braces == paired_braces_) || held.data() != paired_held_ ||
      constructs != paired_constructs_ || tokens->size() != closer_of_.size()) {
    pair_blocks(*tokens, braces, held, constructs);
  }
  const antlr4::Token* open = _input->LT(-1);
  if (open == nullptr || !braces.opens(open->getType())) return;
  const std::size_t at = open->getTokenIndex();
  if (at >= closer_of_.size() || closer_of_[at] == 0) return;
  const std::size_t end = closer_of_[at];
  const std::size_t first = _input->index();
  if (first >= end) return;  // an empty block
  std::size_t last = end - 1;
  while (token_at(*tokens, last).getChannel() != channel_) --last;
  passed_.push_back(std::make_unique<PassedTokens>(*tokens, channel_, first, last));
  _input->seek(end);
  _ctx->addChild(createTerminalNode(passed_.back().get()));
}

void BalancedBlockParser::pass_block_to(std::size_t closer) {
  antlr4::CommonTokenStream* tokens = passable_stream();
  if (tokens == nullptr) return;
  const std::size_t first = _input->index();
  if (closer <= first || closer >= tokens->size()) return;  // an empty block, or no closer
  const auto& all = tokens_of(*tokens);
  // A listener may ask whether a node holds a supplied closer, which a passed run would hide.
  // One covers no characters (it stands just past its opener): only such a token is asked its
  // type, a comparison of type names.
  for (std::size_t i = first; i < closer; ++i) {
    const antlr4::Token& token = *all[i];
    if (token.getStartIndex() > token.getStopIndex() && is_supplied_closer(&token)) return;
  }
  const std::size_t channel = channel_of(*tokens);
  std::size_t last = closer - 1;
  while (all[last]->getChannel() != channel) {
    if (last == first) return;  // nothing of the parser's channel between
    --last;
  }
  passed_.push_back(std::make_unique<PassedTokens>(*tokens, channel, first, last));
  _input->seek(closer);
  _ctx->addChild(createTerminalNode(passed_.back().get()));
}

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The state reached from `state` through plain empty steps alone (no action, predicate or
// choice on the way) that `stop` accepts, or nullptr.
template <class Stop>
const antlr4::atn::ATNState* through_empty_steps(const antlr4::atn::ATNState* state, Stop stop) {
  for (std::size_t hops = 0; state != nullptr && hops < 16; ++hops) {
    if (stop(state)) return state;
    if (state->transitions.size() != 1 ||
        state->transitions[0]->getSerializationType() != antlr4::atn::Transition::EPSILON)
      return nullptr;
    state = state->transitions[0]->target;
  }
  return nullptr;
}

// The decision of a state that chooses among two or more steps, or kNone.
std::size_t decision_at(const antlr4::atn::ATNState* state) {
  const auto* decision = dynamic_cast<const antlr4::atn::DecisionState*>(state);
  if (decision == nullptr || decision->decision < 0 || state->transitions.size() < 2) return kNone;
  return static_cast<std::size_t>(decision->decision);
}

// The state a rule call at `invoking_state` returns to, or nullptr.
const antlr4::atn::ATNState* return_state(const antlr4::atn::ATN& atn, std::size_t invoking_state) {
  if (invoking_state >= atn.states.size()) return nullptr;
  const antlr4::atn::ATNState* call = atn.states[invoking_state];
  if (call->transitions.size() != 1 || call->transitions[0]->getSerializationType() != antlr4::atn::Transition::RULE)
    return nullptr;
  return static_cast<const antlr4::atn::RuleTransition*>(call->transitions[0])->followState;
}

}  // namespace

const BalancedBlockParser::Choice& BalancedBlockParser::choice_at(std::size_t invoking_state, std::size_t rule,
                                                                  bool loop) {
  static const Choice kNoChoice{kNone, 0};
  const antlr4::atn::ATN& atn = getATN();
  if (invoking_state >= atn.states.size()) return kNoChoice;
  std::vector<Choice>& choices = loop ? loops_ : fillers_;
  if (choices.size() != atn.states.size()) choices.assign(atn.states.size(), {kNone, kNone});
  Choice& choice = choices[invoking_state];
  if (choice.alt != kNone) return choice;
  choice.alt = 0;
  const auto chooses = [](const antlr4::atn::ATNState* s) { return decision_at(s) != kNone; };
  const antlr4::atn::ATNState* at = nullptr;
  if (loop) {
    at = through_empty_steps(return_state(atn, invoking_state), chooses);
  } else {
    // The filler ends its alternative of the choice (nothing is read between the two rules'
    // ends), whose decision stands at the choice's start.
    const auto ends = [](const antlr4::atn::ATNState* s) {
      return dynamic_cast<const antlr4::atn::RuleStopState*>(s) != nullptr;
    };
    const std::size_t choice_rule = atn.states[invoking_state]->ruleIndex;
    if (through_empty_steps(return_state(atn, invoking_state), ends) != nullptr)
      at = through_empty_steps(atn.ruleToStartState[choice_rule], chooses);
  }
  if (at == nullptr) return choice;
  const std::size_t decision = decision_at(at);
  const std::size_t alt = alt_entering_rule(atn, decision, rule);
  if (alt != 0) choice = {decision, alt};
  return choice;
}

void BalancedBlockParser::pass_filler_tokens() {
  antlr4::CommonTokenStream* tokens = passable_stream();
  if (tokens == nullptr || _ctx == nullptr) return;
  if (_interpreter != seen_interpreter_) {
    seen_interpreter_ = _interpreter;
    auto* predictions = dynamic_cast<TokenTablePredictions*>(_interpreter);
    tables_ = predictions != nullptr && predictions->answers_first_token_decisions()
                  ? &FirstTokenAlternatives::of(getATN())
                  : nullptr;
  }
  if (tables_ == nullptr) return;
  auto* choice = static_cast<antlr4::ParserRuleContext*>(_ctx->parent);
  if (choice == nullptr || choice->parent == nullptr) return;
  // The choice's decision, taking this rule; then the loop's after the choice, going round.
  const Choice filler = choice_at(_ctx->invokingState, _ctx->getRuleIndex(), false);
  if (filler.alt == 0) return;
  const Choice loop = choice_at(choice->invokingState, choice->getRuleIndex(), true);
  if (loop.alt == 0) return;

  FirstTokenAlternatives& tables = *tables_;
  const auto& all = tokens_of(*tokens);
  const std::size_t channel = channel_of(*tokens);
  const std::size_t first = _input->index();
  std::size_t last = kNone;
  for (std::size_t i = first; i < all.size(); ++i) {
    const antlr4::Token& token = *all[i];
    if (token.getChannel() != channel) continue;
    const std::size_t type = token.getType();
    if (type == antlr4::Token::EOF || tables.only_alternative(loop.decision, type) != loop.alt ||
        tables.only_alternative(filler.decision, type) != filler.alt)
      break;
    last = i;
  }
  if (last == kNone) return;
  passed_.push_back(std::make_unique<PassedTokens>(*tokens, channel, first, last));
  _input->seek(last + 1);
  _ctx->addChild(createTerminalNode(passed_.back().get()));
}

}  // namespace hotspots_lumora::languages
