#include "hotspots_lumora/languages/erlang/erlang_predictions.hpp"

#include <string>
#include <unordered_map>

#include "hotspots_lumora/languages/prediction/next_in_context.hpp"

namespace hotspots_lumora::languages {

namespace {

using P = generated::ErlangParser;

// The token type of each literal of the grammar by its text (the first type that spells it):
// every parser of a file or clause shares the one vocabulary, so it is read once, not for
// each parser made.
const std::unordered_map<std::string, std::size_t>& literal_types(const antlr4::dfa::Vocabulary& vocabulary) {
  static const auto types = [&vocabulary] {
    std::unordered_map<std::string, std::size_t> m;
    const std::size_t max = vocabulary.getMaxTokenType();
    for (std::size_t t = 1; t <= max; ++t) {
      const std::string name = vocabulary.getLiteralName(t);
      if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'') m.emplace(name.substr(1, name.size() - 2), t);
    }
    return m;
  }();
  return types;
}

// The set of tokens the first alternative of the decision at `state` begins with, reached
// through plain steps alone, or null where it begins otherwise.
const antlr4::atn::Transition* first_alternative_set(const antlr4::atn::ATNState* state) {
  const antlr4::atn::Transition* step = state->transitions[0];
  for (std::size_t hops = 0; step->isEpsilon() && hops < 16; ++hops) {
    if (step->getSerializationType() == antlr4::atn::Transition::RULE || step->target->transitions.size() != 1) break;
    step = step->target->transitions[0];
  }
  return step->getSerializationType() == antlr4::atn::Transition::SET ? step : nullptr;
}

// The decision of `rule` whose first alternative begins with a set of tokens that holds `type`,
// and whose second enters exprMax; kNoDecision if the rule has none.
std::size_t lone_token_decision(const antlr4::atn::ATN& atn, std::size_t rule, std::size_t type) {
  for (std::size_t d = 0; d < atn.decisionToState.size(); ++d) {
    const antlr4::atn::ATNState* state = atn.decisionToState[d];
    if (state->ruleIndex != rule || state->transitions.size() < 2) continue;
    const antlr4::atn::Transition* set = first_alternative_set(state);
    if (set != nullptr && set->matches(type, 0, atn.maxTokenType) && alt_entering_rule(atn, d, P::RuleExprMax) == 2) {
      return d;
    }
  }
  return kNoDecision;
}

// The state after the set of lone tokens that begins the first alternative of `decision`
// (lone_token_decision's), or null.
antlr4::atn::ATNState* after_lone_token(const antlr4::atn::ATN& atn, std::size_t decision) {
  if (decision == kNoDecision) return nullptr;
  const antlr4::atn::Transition* set = first_alternative_set(atn.decisionToState[decision]);
  return set != nullptr ? set->target : nullptr;
}

}  // namespace

ErlangPredictions::ErlangPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn,
                                     std::vector<antlr4::dfa::DFA>& dfa, antlr4::atn::PredictionContextCache& cache)
    : TokenTablePredictions(parser, atn, dfa, cache),
      operand_decision_(lone_token_decision(atn, P::RuleExpr, P::TokVar)),
      segment_decision_(lone_token_decision(atn, P::RuleBinElement, P::TokVar)),
      after_operand_(after_lone_token(atn, operand_decision_)),
      after_segment_(after_lone_token(atn, segment_decision_)) {
  answer_first_token_decisions();
  const antlr4::dfa::Vocabulary& vocabulary = parser->getVocabulary();
  const std::size_t max = vocabulary.getMaxTokenType();
  const auto& literals = literal_types(vocabulary);
  const auto type_of = [&literals](const std::string& literal) {
    const auto it = literals.find(literal);
    return it == literals.end() ? std::size_t{0} : it->second;
  };
  open_paren_ = type_of("(");
  colon_ = type_of(":");
  hash_ = type_of("#");
  question_ = type_of("?");
  lone_.assign(max + 1, 0);
  for (const std::size_t t : {P::TokVar, P::TokAtom, P::TokInteger, P::TokFloat, P::TokChar, P::TokString}) {
    if (t <= max) lone_[t] = 1;
  }
}

std::size_t ErlangPredictions::lone_token_alternative(std::size_t index, std::size_t decision) const {
  const std::vector<std::size_t>& t = types();
  if (index + 1 >= t.size() || t[index] >= lone_.size() || lone_[t[index]] == 0) return 0;
  const std::size_t next = t[index + 1];
  const bool goes_on =
      next == open_paren_ || next == hash_ || (decision == operand_decision_ && next == colon_) ||
      (t[index] == P::TokString && (next == P::TokString || next == P::TokMacro || next == question_ || next == P::TokVar));
  return goes_on ? 2 : 1;
}

std::size_t ErlangPredictions::own_prediction(std::size_t index, std::size_t decision,
                                              antlr4::ParserRuleContext* outer_context) {
  if (getPredictionMode() != antlr4::atn::PredictionMode::SLL) {
    // Where no token after the head goes on, the two readings of an operand's or a segment's
    // head take the same tokens: the fast prediction meets them in one state and, in this
    // stage, reads again with the full context, converting the whole stack of callers (on
    // text being typed, every block left open) only to find the readings ambiguous at the next
    // token and give the first, the token alone. Where that token can follow in the callers,
    // that is answered here; where it cannot, the engine reports the text's error as it does.
    if (decision == operand_decision_ || decision == segment_decision_) {
      const std::vector<std::size_t>& t = types();
      const std::size_t alt = lone_token_alternative(index, decision);
      antlr4::atn::ATNState* after = decision == operand_decision_ ? after_operand_ : after_segment_;
      if (alt == 1 && after != nullptr && reads_next_in_context(atn, after, outer_context, t[index + 1])) return 1;
    }
    return 0;
  }
  return decision == operand_decision_ || decision == segment_decision_ ? lone_token_alternative(index, decision) : 0;
}

}  // namespace hotspots_lumora::languages
