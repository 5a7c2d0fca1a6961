#include "hotspots_lumora/languages/first_token_alternatives.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

namespace hotspots_lumora::languages {

namespace {

using antlr4::atn::ATNState;
using antlr4::atn::Transition;

// Several alternatives can take the token.
constexpr std::uint16_t kSeveral = 0xffff;

}  // namespace

FirstTokenAlternatives& FirstTokenAlternatives::of(const antlr4::atn::ATN& atn) {
  static std::mutex mutex;
  static std::map<const antlr4::atn::ATN*, std::unique_ptr<FirstTokenAlternatives>> grammars;
  const std::lock_guard<std::mutex> lock(mutex);
  auto& found = grammars[&atn];
  if (!found) found = std::make_unique<FirstTokenAlternatives>(atn);
  return *found;
}

FirstTokenAlternatives::FirstTokenAlternatives(const antlr4::atn::ATN& atn)
    : atn_(atn),
      words_(atn.maxTokenType / 64 + 1),
      tables_(atn.decisionToState.size()),
      within_(atn.states.size()),
      follows_(atn.ruleToStartState.size()) {}

std::size_t FirstTokenAlternatives::only_alternative(std::size_t decision, std::size_t type) {
  if (decision >= tables_.size() || type == antlr4::Token::EOF) return 0;
  const std::lock_guard<std::mutex> lock(mutex_);
  const auto& alternatives = table(decision);
  return type < alternatives.size() && alternatives[type] != kSeveral ? alternatives[type] : 0;
}

void FirstTokenAlternatives::add(Tokens& to, const Tokens& from, bool guarded) const {
  for (std::size_t w = 0; w < words_; ++w) {
    to.bits[w] |= from.bits[w];
    if (!guarded) to.plain[w] |= from.plain[w];
  }
}

const std::vector<std::uint16_t>& FirstTokenAlternatives::table(std::size_t decision) {
  auto& built = tables_[decision];
  if (built) return *built;
  built.emplace();
  ATNState* state = atn_.decisionToState[decision];
  const std::size_t rule = state->ruleIndex;
  // A left-recursive rule's decisions weigh precedence, which the engine reads from the parse.
  if (atn_.ruleToStartState[rule]->isLeftRecursiveRule || state->transitions.size() >= kSeveral) return *built;
  built->assign(atn_.maxTokenType + 1, 0);
  // Tokens some alternative reaches only through a predicate: no answer for them.
  std::vector<bool> guarded_only(atn_.maxTokenType + 1, false);
  for (std::size_t alt = 0; alt < state->transitions.size(); ++alt) {
    Tokens first = within_rule(state->transitions[alt]->target);
    if (first.reaches_end) add(first, follow_of(rule), !first.reaches_end_plain);
    for (std::size_t t = 1; t <= atn_.maxTokenType; ++t) {
      if ((first.bits[t / 64] >> (t % 64) & 1U) == 0) continue;
      if ((first.plain[t / 64] >> (t % 64) & 1U) == 0) guarded_only[t] = true;
      auto& entry = (*built)[t];
      entry = entry == 0 ? static_cast<std::uint16_t>(alt + 1) : kSeveral;
    }
  }
  for (std::size_t t = 1; t <= atn_.maxTokenType; ++t) {
    if (guarded_only[t]) (*built)[t] = kSeveral;
  }
  return *built;
}

const FirstTokenAlternatives::Tokens& FirstTokenAlternatives::within_rule(ATNState* from) {
  if (within_[from->stateNumber]) return *within_[from->stateNumber];
  Tokens tokens;
  tokens.bits.assign(words_, 0);
  tokens.plain.assign(words_, 0);
  // The token types of a transition's set (or of all but those), end of input left out.
  const auto add_set = [&](const antlr4::misc::IntervalSet& set, bool complement, bool guarded) {
    std::vector<std::uint64_t> bits(words_, 0);
    for (const auto& interval : set.getIntervals()) {
      for (ssize_t t = std::max<ssize_t>(interval.a, 1); t <= std::min<ssize_t>(interval.b, atn_.maxTokenType); ++t) {
        bits[static_cast<std::size_t>(t) / 64] |= std::uint64_t{1} << (static_cast<std::size_t>(t) % 64);
      }
    }
    for (std::size_t t = 1; t <= atn_.maxTokenType; ++t) {
      if (((bits[t / 64] >> (t % 64) & 1U) != 0) != complement) {
        tokens.bits[t / 64] |= std::uint64_t{1} << (t % 64);
        if (!guarded) tokens.plain[t / 64] |= std::uint64_t{1} << (t % 64);
      }
    }
  };
  // Each state once on a path free of predicates and once behind one (index 2n and 2n + 1).
  struct Step {
    ATNState* state;
    bool guarded;
  };
  std::vector<bool> seen(2 * atn_.states.size(), false);
  std::vector<Step> open{{from, false}};
  seen[2 * from->stateNumber] = true;
  const auto visit = [&](ATNState* next, bool guarded) {
    const std::size_t at = 2 * next->stateNumber + (guarded ? 1 : 0);
    if (!seen[at]) {
      seen[at] = true;
      open.push_back({next, guarded});
    }
  };
  while (!open.empty()) {
    const auto [state, guarded] = open.back();
    open.pop_back();
    if (state->getStateType() == ATNState::RULE_STOP) {
      tokens.reaches_end = true;
      if (!guarded) tokens.reaches_end_plain = true;
      continue;
    }
    for (const Transition* step : state->transitions) {
      switch (step->getSerializationType()) {
        case Transition::RULE: {
          const auto* call = static_cast<const antlr4::atn::RuleTransition*>(step);
          const Tokens& callee = first_of(call->target->ruleIndex);
          add(tokens, callee, guarded);
          if (callee.reaches_end) visit(call->followState, guarded || !callee.reaches_end_plain);
          break;
        }
        case Transition::WILDCARD:
          add_set({}, true, guarded);
          break;
        case Transition::NOT_SET:
          add_set(step->label(), true, guarded);
          break;
        case Transition::PREDICATE:
        case Transition::PRECEDENCE:
          visit(step->target, true);
          break;
        default:
          if (step->isEpsilon()) {
            visit(step->target, guarded);
          } else {
            add_set(step->label(), false, guarded);
          }
      }
    }
  }
  within_[from->stateNumber] = std::move(tokens);
  return *within_[from->stateNumber];
}

const FirstTokenAlternatives::Tokens& FirstTokenAlternatives::first_of(std::size_t rule) {
  // No rule can call itself before taking a token (the grammar tool refuses that), so this
  // recursion ends.
  return within_rule(atn_.ruleToStartState[rule]);
}

const FirstTokenAlternatives::Tokens& FirstTokenAlternatives::follow_of(std::size_t rule) {
  auto& follow = follows_[rule];
  if (follow) return *follow;
  Tokens tokens;
  tokens.bits.assign(words_, 0);
  tokens.plain.assign(words_, 0);
  // Past a rule's end comes what follows any of its calls: the tokens after the call in the
  // caller, and where the caller can end there, what follows the caller's calls. Each rule once
  // reached on a path free of predicates and once behind one (index 2r and 2r + 1).
  std::vector<bool> seen(2 * atn_.ruleToStartState.size(), false);
  std::vector<std::pair<std::size_t, bool>> ended{{rule, false}};
  seen[2 * rule] = true;
  while (!ended.empty()) {
    const auto [r, guarded] = ended.back();
    ended.pop_back();
    for (const Transition* back : atn_.ruleToStopState[r]->transitions) {
      const Tokens& after = within_rule(back->target);
      add(tokens, after, guarded);
      const std::size_t caller = back->target->ruleIndex;
      const bool caller_guarded = guarded || !after.reaches_end_plain;
      const std::size_t at = 2 * caller + (caller_guarded ? 1 : 0);
      if (after.reaches_end && !seen[at]) {
        seen[at] = true;
        ended.push_back({caller, caller_guarded});
      }
    }
  }
  follow = std::move(tokens);
  return *follow;
}

}  // namespace hotspots_lumora::languages
