#include "hotspots_lumora/languages/kotlin/kotlin_scan_parser.hpp"

#include <algorithm>
#include <iterator>

#include "hotspots_lumora/languages/kotlin/kotlin_translationunit.hpp"

namespace hotspots_lumora::languages {

namespace {

using P = generated::KotlinParser;

bool is_opening_brace(std::size_t type) { return type == P::LeftBrace || type == P::BLOCK_START; }
bool is_closing_brace(std::size_t type) { return type == P::RightBrace || type == P::BLOCK_END; }

// The decisions read over the passable groups: the declaration's, and those of an expression
// body, whose loops end where the body does and so looked through every group after it.
std::vector<bool> passing_over_decisions(const antlr4::atn::ATN& atn) {
  constexpr std::size_t kRules[] = {P::RuleExpression, P::RuleExpression_body, P::RuleBody_expression,
                                    P::RuleBody_tail,  P::RuleBody_value,      P::RuleBody_group,
                                    P::RuleBody_operator, P::RuleKeyword_named_call};
  std::vector<bool> passing(atn.decisionToState.size(), false);
  for (std::size_t d = 0; d < passing.size(); ++d) {
    passing[d] = std::find(std::begin(kRules), std::end(kRules), atn.decisionToState[d]->ruleIndex) != std::end(kRules);
  }
  return passing;
}

// The token types that make one alternative of `rule` alone (one token, then the rule's end).
std::vector<bool> one_token_alternatives(const antlr4::atn::ATN& atn, std::size_t rule) {
  using antlr4::atn::ATNState;
  std::vector<bool> types(atn.maxTokenType + 1, false);
  // the states an epsilon path reaches from `state` (a few: the rules here are flat)
  const auto epsilon_reach = [](ATNState* state) {
    std::vector<ATNState*> reached{state};
    for (std::size_t i = 0; i < reached.size() && reached.size() < 64; ++i) {
      for (const auto* step : reached[i]->transitions) {
        if (step->isEpsilon() && step->getSerializationType() != antlr4::atn::Transition::RULE &&
            std::find(reached.begin(), reached.end(), step->target) == reached.end()) {
          reached.push_back(step->target);
        }
      }
    }
    return reached;
  };
  const auto ends_rule = [&](ATNState* state) {
    for (ATNState* s : epsilon_reach(state)) {
      if (s->getStateType() == ATNState::RULE_STOP) return true;
    }
    return false;
  };
  for (ATNState* s : epsilon_reach(atn.ruleToStartState[rule])) {
    for (const auto* step : s->transitions) {
      if (step->isEpsilon() || !ends_rule(step->target)) continue;
      const auto kind = step->getSerializationType();
      if (kind == antlr4::atn::Transition::NOT_SET || kind == antlr4::atn::Transition::WILDCARD) continue;
      for (const ssize_t t : step->label().toList()) {
        if (t > 0 && static_cast<std::size_t>(t) < types.size()) types[static_cast<std::size_t>(t)] = true;
      }
    }
  }
  return types;
}

}  // namespace

KotlinScanPredictions::KotlinScanPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn,
                                             std::vector<antlr4::dfa::DFA>& dfa,
                                             antlr4::atn::PredictionContextCache& cache)
    : TokenTablePredictions(parser, atn, dfa, cache),
      passing_over_(passing_over_decisions(atn)),
      first_tokens_(FirstTokenAlternatives::of(atn)),
      body_choice_(decision_of(atn, P::RuleExpression_body)),
      body_alt_(alt_entering_rule(atn, body_choice_, P::RuleBody_expression)),
      declaration_choice_(alternatives_decision_of(atn, P::RuleExpression)),
      anything_alt_(alt_entering_rule(atn, declaration_choice_, P::RuleAnything)),
      block_alt_(alt_entering_rule(atn, declaration_choice_, P::RuleClass_block_statement)),
      class_alt_(alt_entering_rule(atn, declaration_choice_, P::RuleClass_block)),
      data_class_alt_(alt_entering_rule(atn, declaration_choice_, P::RuleData_class)),
      operators_(one_token_alternatives(atn, P::RuleBody_operator)),
      operands_(one_token_alternatives(atn, P::RuleBody_operand)) {
  for (std::size_t d = 0; d < atn.decisionToState.size(); ++d) {
    antlr4::atn::ATNState* state = atn.decisionToState[d];
    if (state->ruleIndex != P::RuleBody_expression || state->getStateType() != antlr4::atn::ATNState::STAR_LOOP_ENTRY) {
      continue;
    }
    if (const std::size_t alt = alt_entering_rule(atn, d, P::RuleBody_tail)) {
      tail_loop_ = d;
      tail_alt_ = alt;
    }
  }
}

bool KotlinScanPredictions::only_anything(std::size_t type) {
  return anything_alt_ != 0 && first_tokens_.only_alternative(declaration_choice_, type) == anything_alt_;
}

bool KotlinScanPredictions::plain_block(std::size_t index) {
  return is_opening_brace(types()[index]) && groups_.anywhere[index] != 0 && block_alt_ != 0 &&
         first_tokens_.only_alternative(declaration_choice_, types()[index]) == block_alt_;
}

std::size_t KotlinScanPredictions::plain_parentheses_end(std::size_t index) {
  // A bound keeps the look short; a longer call is the engine's.
  constexpr std::size_t kLongest = 64;
  const auto& t = types();
  int depth = 0;
  for (std::size_t i = index; i < t.size() && i < index + kLongest; ++i) {
    if (plain_block(i)) {
      i = groups_.anywhere[i];  // read as a block by either reading, its inside passed over
      continue;
    }
    if (!only_anything(t[i])) return 0;
    if (t[i] == P::LeftParen) ++depth;
    if (t[i] == P::RightParen && --depth == 0) return i + 1;
  }
  return 0;
}

std::size_t KotlinScanPredictions::longer_body_reading(std::size_t index, std::size_t decision) {
  const auto& t = types();
  // At the body's start the shorter reading takes the first token as the whole body, so only
  // the tokens after it must be ones only `anything` takes; at a tail, every token.
  const bool at_start = decision == body_choice_;
  const std::size_t alt = at_start ? body_alt_ : tail_alt_;
  const std::size_t free_from = at_start ? index + 1 : index;
  const auto plain = [&](std::size_t i) { return i < free_from || only_anything(t[i]); };
  std::size_t i = index;
  while (i + 1 < t.size() && t[i] < operators_.size() && operators_[t[i]] && plain(i)) ++i;
  // An operand completes the body's value, and a tail after an operator; a call's parentheses
  // are a value and a tail of their own; a block after the value (a trailing lambda) is a tail.
  if (t[i] < operands_.size() && operands_[t[i]] && plain(i) && (at_start || i > index)) return alt;
  if (t[i] == P::LeftParen && plain_parentheses_end(i) != 0) return alt;
  if (!at_start && i == index && plain_block(i)) return alt;
  return 0;
}

std::size_t KotlinScanPredictions::class_reading(std::size_t index) {
  const auto& t = types();
  const std::size_t type = t[index];
  // Only where no lower alternative than the class reading may open with the word.
  if (index + 2 >= t.size()) return 0;
  if (type == P::DATA) {
    if (data_class_alt_ == 0 || lowest_first_alternative(declaration_choice_, index) != data_class_alt_) return 0;
    return t[index + 1] == P::CLASS && only_anything(t[index + 2]) ? data_class_alt_ : 0;
  }
  if (type != P::CLASS && type != P::OBJECT) return 0;
  if (class_alt_ == 0 || lowest_first_alternative(declaration_choice_, index) != class_alt_) return 0;
  if (t[index + 1] != P::ID) return 0;
  // A bound keeps the look short; a longer header is the engine's.
  constexpr std::size_t kLongest = 256;
  for (std::size_t i = index + 2; i < t.size() && i < index + kLongest; ++i) {
    const std::size_t h = t[i];
    if (is_opening_brace(h)) return groups_.anywhere[i] != 0 ? class_alt_ : 0;
    // the words no plain header token may be, and an annotation's '@', whose arguments take braces
    if (h == P::FUNCTION || h == P::CLASS || h == P::OBJECT || h == P::AT || is_closing_brace(h) ||
        h == antlr4::Token::EOF) {
      return 0;
    }
  }
  return 0;
}

bool KotlinScanPredictions::prepare(const std::vector<std::size_t>& types) {
  const std::size_t n = types.size();
  groups_.anywhere.assign(n, 0);
  groups_.at_top.assign(n, 0);
  groups_.bracket.assign(n, 0);
  // A '(' left open inside a body may be a call's, whose parentheses take the body's '}' (and
  // a group can end elsewhere), and where no parse reads the whole text the engine's answer
  // rests on where each reading fails, which passing over would move: only a text whose
  // parentheses and braces all nest is read so, and every decision of any other is the
  // engine's as it was.
  // A brace a one-token expression body may take alone; a '{' marked as no such body's is not.
  const auto alone = [&types](std::size_t i) {
    return i > 0 && types[i - 1] == kKotlinEquals && types[i] != P::BLOCK_START;
  };
  struct Open {
    std::size_t index;
    bool brace;
    bool has_alone;  // a brace inside (or the group's own) may stand alone
  };
  std::vector<Open> open;  // the brackets open, innermost last
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t t = types[i];
    if (t == P::LeftParen) groups_.bracket[i] = 1;
    if (t == P::RightParen) groups_.bracket[i] = -1;
    const bool opening = t == P::LeftParen || is_opening_brace(t);
    const bool closing = t == P::RightParen || is_closing_brace(t);
    if (!opening && !closing) continue;
    if (t != P::LeftParen && t != P::RightParen && alone(i)) {
      for (Open& g : open) g.has_alone = true;
    }
    if (opening) {
      open.push_back({i, t != P::LeftParen, t != P::LeftParen && alone(i)});
      continue;
    }
    if (t == P::RightParen) {
      if (open.empty() || open.back().brace) return false;
      open.pop_back();
      continue;
    }
    if (open.empty() || !open.back().brace) return false;
    const Open g = open.back();
    open.pop_back();
    if (!g.has_alone) groups_.anywhere[g.index] = i;
  }
  return open.empty();
}

std::size_t KotlinScanPredictions::own_prediction(std::size_t index, std::size_t decision,
                                                  antlr4::ParserRuleContext* outer_context) {
  if (answer_first_tokens_) {
    if (const std::size_t alt = first_tokens_.only_alternative(decision, types()[index])) return alt;
  }
  if (decision >= passing_over_.size() || !passing_over_[decision]) return 0;
  if (decision == declaration_choice_ && getPredictionMode() == antlr4::atn::PredictionMode::SLL) {
    if (const std::size_t alt = class_reading(index)) return alt;
  }
  if ((decision == body_choice_ && body_alt_ != 0) || (decision == tail_loop_ && tail_alt_ != 0)) {
    if (getPredictionMode() == antlr4::atn::PredictionMode::SLL) {
      if (const std::size_t alt = longer_body_reading(index, decision)) return alt;
    }
  }
  return predict_passing_over(index, decision, outer_context, groups_);
}

}  // namespace hotspots_lumora::languages
