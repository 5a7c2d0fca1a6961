#include "hotspots_lumora/languages/kotlin/kotlin_scan_parser.hpp"
#include "hotspots_lumora/languages/front_end/one_per_grammar.hpp"

#include <algorithm>
#include <iterator>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_translationunit.hpp"

namespace hotspots_lumora::languages {

namespace {

using P = generated::KotlinParser;

bool is_opening_brace(std::size_t type) { return type == P::LeftBrace || type == P::BLOCK_START; }
bool is_closing_brace(std::size_t type) { return type == P::RightBrace || type == P::BLOCK_END; }

constexpr std::size_t kDot = kKotlinDot;

// The decisions read over the passable groups: the declaration's, and those of an expression
// body, whose loops end where the body does and so looked through every group after it.
std::vector<bool> passing_over_decisions(const antlr4::atn::ATN& atn) {
  constexpr std::size_t kRules[] = {P::RuleExpression, P::RuleExpression_body, P::RuleBody_expression,
                                    P::RuleBody_tail,  P::RuleBody_value,      P::RuleBody_group,
                                    P::RuleBody_operator, P::RuleBody_lead_operator, P::RuleKeyword_named_call};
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

// The tokens no return type takes: it ends before them.
bool ends_return_type(std::size_t type) {
  return type == kKotlinEquals || is_opening_brace(type) || is_closing_brace(type) || type == P::FUNCTION ||
         type == P::CLASS || type == P::OBJECT || type == P::VAL || type == P::VAR || type == antlr4::Token::EOF;
}

}  // namespace

KotlinScanGrammar::KotlinScanGrammar(const antlr4::atn::ATN& atn, const antlr4::dfa::Vocabulary& vocabulary)
    : passing_over_(passing_over_decisions(atn)),
      declaration_choice_(alternatives_decision_of(atn, P::RuleExpression)),
      anything_alt_(alt_entering_rule(atn, declaration_choice_, P::RuleAnything)),
      guarded_alt_(alt_entering_rule(atn, declaration_choice_, P::RuleGuarded_function_expression)),
      expression_function_alt_(alt_entering_rule(atn, declaration_choice_, P::RuleFunction_expression)),
      block_function_alt_(alt_entering_rule(atn, declaration_choice_, P::RuleFunction_declaration)),
      vararg_(literal_token_type(vocabulary, "'vararg'")),
      in_(literal_token_type(vocabulary, "'in'")),
      out_(literal_token_type(vocabulary, "'out'")),
      function_names_(one_token_alternatives(atn, P::RuleFunction_name)),
      parameter_names_(one_token_alternatives(atn, P::RuleParameter_name)) {
  // The soft keywords name a function or a parameter alone too.
  const std::vector<bool> soft = one_token_alternatives(atn, P::RuleSoft_keyword);
  for (std::size_t t = 0; t < soft.size(); ++t) {
    if (soft[t]) function_names_[t] = parameter_names_[t] = true;
  }
}

KotlinScanPredictions::KotlinScanPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn,
                                             std::vector<antlr4::dfa::DFA>& dfa,
                                             antlr4::atn::PredictionContextCache& cache)
    : TokenTablePredictions(parser, atn, dfa, cache),
      KotlinScanGrammar(one_per_grammar<const KotlinScanGrammar>(atn, atn, parser->getVocabulary())),
      first_tokens_(FirstTokenAlternatives::of(atn)) {}

std::size_t KotlinScanPredictions::angle_group_end(std::size_t index) {
  // A bound keeps the look short; a longer group is the engine's.
  constexpr std::size_t kLongest = 64;
  int depth = 0;
  for (std::size_t i = index; i < index + kLongest; ++i) {
    const std::size_t type = type_at(i);
    if (is_opening_brace(type) || is_closing_brace(type) || type == antlr4::Token::EOF) return 0;
    if (type == P::GENERIC_START) ++depth;
    if (type == P::GENERIC_END && --depth == 0) return i + 1;
  }
  return 0;
}

bool KotlinScanPredictions::parameter_name(std::size_t type) const {
  return type < parameter_names_.size() && parameter_names_[type];
}

template <class Part>
bool KotlinScanPredictions::comma_parts(std::size_t begin, std::size_t end, Part part) {
  std::size_t from = begin;
  int angles = 0;
  for (std::size_t i = begin; i < end; ++i) {
    const std::size_t type = type_at(i);
    if (type == kKotlinComma && angles == 0) {
      if (i == from || !part(from, i)) return false;
      from = i + 1;
      continue;
    }
    if (is_opening_brace(type) || is_closing_brace(type)) return false;
    if (type == P::LeftParen && (i = bracket_match_[i]) >= end) return false;
    if (type == P::GENERIC_START) ++angles;
    if (type == P::GENERIC_END) --angles;
  }
  return from < end && part(from, end);
}

bool KotlinScanPredictions::type_parameters_span(std::size_t begin, std::size_t end, int depth) {
  return comma_parts(begin, end, [&](std::size_t a, std::size_t b) {
    if (type_at(a) == in_ || type_at(a) == out_) ++a;
    return parameter_type_spans(a, b, depth);
  });
}

bool KotlinScanPredictions::parameter_type_spans(std::size_t begin, std::size_t end, int depth) {
  // Types nest a few deep; a deeper one is the engine's.
  constexpr int kDeepest = 8;
  if (begin >= end || depth > kDeepest) return false;
  const std::size_t first = type_at(begin);
  if (first == P::ASTERIX) return end == begin + 1;
  // whether [from, end) is one '?' or more: the type before them marked nullable
  const auto nullable_marks = [&](std::size_t from) {
    if (from >= end) return false;
    for (std::size_t i = from; i < end; ++i) {
      if (type_at(i) != P::QUESTION_MARK) return false;
    }
    return true;
  };
  if (first == P::LeftParen) {
    const std::size_t close = bracket_match_[begin];
    if (close >= end) return false;
    // a type in parentheses, nullable or not (a function type's '->' after it is neither)
    return (close + 1 == end || nullable_marks(close + 1)) && parameter_type_spans(begin + 1, close, depth + 1);
  }
  if (first != P::ID) return false;
  if (end == begin + 1) return true;
  const std::size_t second = type_at(begin + 1);
  if (second == P::QUESTION_MARK) return nullable_marks(begin + 1);
  // a qualified name
  if (second == kDot) return parameter_type_spans(begin + 2, end, depth + 1);
  if (second != P::GENERIC_START) return false;
  const std::size_t after = angle_group_end(begin + 1);
  if (after == 0 || !(after == end || nullable_marks(after))) return false;
  return type_parameters_span(begin + 2, after - 1, depth + 1);
}

bool KotlinScanPredictions::parameters_span(std::size_t begin, std::size_t end) {
  std::size_t i = begin;
  while (i < end) {
    // a name, or a modifier and a name, then ':'
    std::size_t colon = 0;
    if (parameter_name(type_at(i)) && type_at(i + 1) == P::COLON) {
      colon = i + 1;
    } else if ((type_at(i) == vararg_ || type_at(i) == P::ID) && parameter_name(type_at(i + 1)) &&
               type_at(i + 2) == P::COLON) {
      colon = i + 2;
    } else {
      return false;
    }
    // the type, to the next ',' or '=' outside brackets, or the list's end
    std::size_t after = colon + 1;
    for (int angles = 0; after < end; ++after) {
      const std::size_t type = type_at(after);
      if ((type == kKotlinComma || type == kKotlinEquals) && angles == 0) break;
      if (is_opening_brace(type) || is_closing_brace(type)) return false;
      if (type == P::LeftParen) after = bracket_match_[after];
      if (type == P::GENERIC_START) ++angles;
      if (type == P::GENERIC_END) --angles;
    }
    // a default value is the engine's
    if (!parameter_type_spans(colon + 1, after, 0) || (after < end && type_at(after) == kKotlinEquals)) return false;
    if (after == end || after + 1 == end) return true;  // the last, with or without a ','
    i = after + 1;
  }
  return true;
}

bool KotlinScanPredictions::function_name_spans(std::size_t begin, std::size_t end) {
  if (begin >= end) return false;
  const std::size_t first = type_at(begin);
  if (end == begin + 1) return first < function_names_.size() && function_names_[first];
  if (first != P::ID) return false;
  // a receiver's name then '.' or '?.' and the name
  const std::size_t dot = type_at(begin + 1) == P::QUESTION_MARK ? begin + 2 : begin + 1;
  return dot < end && type_at(dot) == kDot && function_name_spans(dot + 1, end);
}

std::size_t KotlinScanPredictions::function_reading(std::size_t index) {
  if (guarded_alt_ == 0 || expression_function_alt_ == 0 || block_function_alt_ == 0 || anything_alt_ == 0) return 0;
  // Only where no lower alternative than the function readings may open with the word.
  if (lowest_first_alternative(declaration_choice_, index) != guarded_alt_) return 0;
  std::size_t i = index + 1;
  if (type_at(i) == P::GENERIC_START) {  // the type parameters, and a '.' that may follow them
    i = angle_group_end(i);
    if (i == 0) return 0;
    if (type_at(i) == kDot) ++i;
  }
  if (type_at(i) == P::LeftParen) return 0;  // a receiver type in parentheses is the engine's
  // The name runs to the signature's '(': names, '.' and '?'. A name that meets another token
  // first reaches no signature; a receiver's type arguments are the engine's.
  const std::size_t name = i;
  constexpr std::size_t kLongest = 32;
  for (; type_at(i) != P::LeftParen; ++i) {
    if (i > name + kLongest) return 0;
    const std::size_t type = type_at(i);
    if (type == P::GENERIC_START) return 0;
    const bool in_name = type == kDot || type == P::QUESTION_MARK || (type < function_names_.size() && function_names_[type]);
    if (!in_name) return anything_alt_;
  }
  if (!function_name_spans(name, i)) return anything_alt_;
  const std::size_t next = signature_end(i);
  if (next == 0) return 0;
  const std::size_t after = type_at(next);
  if (is_opening_brace(after)) return parameters_span(i + 1, bracket_match_[i]) ? block_function_alt_ : 0;
  if (after != kKotlinEquals) return anything_alt_;
  const std::size_t body = type_at(next + 1);
  // A body opening with a brace, or with `when` (a `when` body or an expression), is the engine's.
  if (is_opening_brace(body) || is_closing_brace(body) || body == P::WHEN || body == antlr4::Token::EOF) return 0;
  return parameters_span(i + 1, bracket_match_[i]) ? expression_function_alt_ : 0;
}

std::size_t KotlinScanPredictions::signature_end(std::size_t open) {
  std::size_t next = bracket_match_[open] + 1;
  if (type_at(next) != P::COLON && type_at(next) != P::ID) return next;
  // a return type, or type constraints, run to a token they cannot take
  constexpr std::size_t kLongestType = 128;
  const std::size_t first = next + 1;
  std::size_t stop = first;
  while (!ends_return_type(type_at(stop))) {
    if (++stop > first + kLongestType) return 0;
  }
  return stop == first ? next : stop;  // ':' or a name and nothing after it, which no body follows
}

bool KotlinScanPredictions::prepare(const std::vector<std::size_t>& types) {
  const std::size_t n = types.size();
  groups_.anywhere.assign(n, 0);
  groups_.at_top.assign(n, 0);
  groups_.bracket.assign(n, 0);
  bracket_match_.assign(n, 0);
  // A '(' left open inside a body may be a call's, whose parentheses take the body's '}' (and
  // a group can end elsewhere), and where no parse reads the whole text the engine's answer
  // rests on where each reading fails, which passing over would move: only a text whose
  // parentheses and braces all nest is read so, and every decision of any other is the
  // engine's as it was.
  // A brace a one-token expression body may take alone.
  const auto alone = [&types](std::size_t i) { return i > 0 && types[i - 1] == kKotlinEquals; };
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
      bracket_match_[i] = open.back().index;
      bracket_match_[open.back().index] = i;
      open.pop_back();
      continue;
    }
    if (open.empty() || !open.back().brace) return false;
    const Open g = open.back();
    open.pop_back();
    bracket_match_[i] = g.index;
    bracket_match_[g.index] = i;
    if (!g.has_alone) groups_.anywhere[g.index] = i;
  }
  return open.empty();
}

std::size_t KotlinScanPredictions::own_prediction(std::size_t index, std::size_t decision,
                                                  antlr4::ParserRuleContext* outer_context) {
  const bool fast = getPredictionMode() == antlr4::atn::PredictionMode::SLL;
  if (const std::size_t alt = first_tokens_.only_alternative(decision, types()[index])) return alt;
  if (decision >= passing_over_.size() || !passing_over_[decision]) return 0;
  if (decision == declaration_choice_ && fast) {
    if (const std::size_t alt = function_reading(index)) return alt;
  }
  return predict_passing_over(index, decision, outer_context, groups_);
}

}  // namespace hotspots_lumora::languages
