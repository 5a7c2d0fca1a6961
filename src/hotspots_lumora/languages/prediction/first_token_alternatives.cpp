#include "hotspots_lumora/languages/prediction/first_token_alternatives.hpp"

#include "hotspots_lumora/languages/front_end/one_per_grammar.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace hotspots_lumora::languages {

namespace {

using antlr4::atn::ATNState;
using antlr4::atn::Transition;

// Several alternatives can take the token.
constexpr std::uint16_t kSeveral = 0xffff;

}  // namespace

FirstTokenAlternatives& FirstTokenAlternatives::of(const antlr4::atn::ATN& atn) {
  return one_per_grammar<FirstTokenAlternatives>(atn, atn);
}

FirstTokenAlternatives::FirstTokenAlternatives(const antlr4::atn::ATN& atn)
    : atn_(atn),
      words_(atn.maxTokenType / 64 + 1),
      tables_(atn.decisionToState.size()),
      published_(atn.decisionToState.size()),
      published_seconds_(atn.decisionToState.size()),
      within_(atn.states.size()),
      follows_(atn.ruleToStartState.size()) {}

std::size_t FirstTokenAlternatives::only_alternative(std::size_t decision, std::size_t type) {
  if (decision >= tables_.size() || type == antlr4::Token::EOF) return 0;
  const std::vector<std::uint16_t>* alternatives = published_[decision].load(std::memory_order_acquire);
  if (alternatives == nullptr) {
    const std::lock_guard<std::mutex> lock(mutex_);
    alternatives = &table(decision);
    published_[decision].store(alternatives, std::memory_order_release);
  }
  return type < alternatives->size() && (*alternatives)[type] != kSeveral ? (*alternatives)[type] : 0;
}

std::size_t FirstTokenAlternatives::first_of_two(std::size_t decision, std::size_t first, std::size_t second) {
  if (decision >= tables_.size() || first == antlr4::Token::EOF || second == antlr4::Token::EOF) return 0;
  const auto& firsts = table(decision);
  // A left-recursive rule's decision, or a first token no alternative takes: the engine's.
  return first < firsts.size() ? firsts[first] : 0;
}

std::size_t FirstTokenAlternatives::only_alternative(std::size_t decision, std::size_t first, std::size_t second) {
  // Asked at nearly every decision of a parse: the first token settles about half of them,
  // read lock-free from the one-token table. The one alternative that can take the first
  // token is the answer whatever follows it, the end of the text too (a text's last `end`).
  if (const std::size_t one = only_alternative(decision, first); one != 0) return one;
  // Most of the others are settled by the second token, from a table published once built.
  const auto answer = [second](const std::vector<std::uint16_t>& seconds) -> std::size_t {
    return second < seconds.size() && seconds[second] != kSeveral ? seconds[second] : 0;
  };
  const bool two_tokens = decision < tables_.size() && first <= atn_.maxTokenType && second != antlr4::Token::EOF;
  if (two_tokens) {
    if (const PublishedSeconds* row = published_seconds_[decision].load(std::memory_order_acquire)) {
      if (const std::vector<std::uint16_t>* seconds = row[first].load(std::memory_order_acquire)) return answer(*seconds);
    }
  }
  const std::lock_guard<std::mutex> lock(mutex_);
  const std::size_t one = first_of_two(decision, first, second);
  if (one != kSeveral) return one;
  const auto& seconds = second_table(decision, first);
  // Published only where the first token leaves the choice to the second: a reader taking the
  // table skips first_of_two, whose answer for this pair is then always "several".
  if (two_tokens) {
    PublishedSeconds* row = published_seconds_[decision].load(std::memory_order_relaxed);
    if (row == nullptr) {
      seconds_rows_.push_back(std::make_unique<PublishedSeconds[]>(atn_.maxTokenType + 1));
      row = seconds_rows_.back().get();
      published_seconds_[decision].store(row, std::memory_order_release);
    }
    row[first].store(&seconds, std::memory_order_release);
  }
  return answer(seconds);
}

std::size_t FirstTokenAlternatives::lowest_alternative(std::size_t decision, std::size_t first, std::size_t second) {
  const std::lock_guard<std::mutex> lock(mutex_);
  const std::size_t one = first_of_two(decision, first, second);
  if (one != kSeveral) return one;
  const auto& seconds = second_table(decision, first);
  const bool settled_somewhere =
      std::any_of(seconds.begin(), seconds.end(), [](std::uint16_t alt) { return alt != 0 && alt != kSeveral; });
  const auto& alternatives = second_alternatives(decision, first);
  if (second >= alternatives.size() || alternatives[second] == 0) return 0;
  const std::size_t lowest = static_cast<std::size_t>(__builtin_ctzll(alternatives[second])) + 1;
  if (settled_somewhere) return lowest;
  // Where the fast prediction may stop at the first token, it answers with the lowest
  // alternative that takes it; where that one also takes the second, both answers agree.
  const std::uint64_t firsts = first_alts_[{decision, first}];
  return firsts != 0 && static_cast<std::size_t>(__builtin_ctzll(firsts)) + 1 == lowest ? lowest : 0;
}

std::size_t FirstTokenAlternatives::lowest_first_alternative(std::size_t decision, std::size_t type) {
  if (decision >= tables_.size() || type == antlr4::Token::EOF) return 0;
  const std::lock_guard<std::mutex> lock(mutex_);
  const auto& firsts = table(decision);
  if (type >= firsts.size() || firsts[type] == 0) return 0;
  second_table(decision, type);
  const std::uint64_t alternatives = first_alts_[{decision, type}];
  return alternatives != 0 ? static_cast<std::size_t>(__builtin_ctzll(alternatives)) + 1 : 0;
}

const std::vector<std::uint16_t>& FirstTokenAlternatives::second_table(std::size_t decision, std::size_t first) {
  const auto found = seconds_.find({decision, first});
  if (found != seconds_.end()) return found->second;
  auto& built = seconds_[{decision, first}];
  auto& alternatives = second_alts_[{decision, first}];
  auto& firsts = first_alts_[{decision, first}];
  built.assign(atn_.maxTokenType + 1, 0);
  alternatives.assign(atn_.maxTokenType + 1, 0);
  ATNState* state = atn_.decisionToState[decision];
  std::vector<Position> after;
  for (std::size_t alt = 0; alt < state->transitions.size(); ++alt) {
    after.clear();
    if (alt >= 64 || !positions_after(state->transitions[alt]->target, first, after)) {
      built.assign(atn_.maxTokenType + 1, kSeveral);
      alternatives.clear();
      firsts = 0;
      break;
    }
    if (!after.empty()) firsts |= std::uint64_t{1} << alt;
    std::vector<std::uint64_t> next(words_, 0);
    for (const Position& at : after) {
      const auto bits = next_from(at);
      for (std::size_t w = 0; w < words_; ++w) next[w] |= bits[w];
    }
    for (std::size_t t = 1; t <= atn_.maxTokenType; ++t) {
      if ((next[t / 64] >> (t % 64) & 1U) == 0) continue;
      auto& entry = built[t];
      entry = entry == 0 ? static_cast<std::uint16_t>(alt + 1) : kSeveral;
      alternatives[t] |= std::uint64_t{1} << alt;
    }
  }
  return built;
}

const std::vector<std::uint64_t>& FirstTokenAlternatives::second_alternatives(std::size_t decision,
                                                                               std::size_t first) {
  second_table(decision, first);
  return second_alts_[{decision, first}];
}

bool FirstTokenAlternatives::positions_after(ATNState* start, std::size_t type, std::vector<Position>& after) const {
  // The readings before the first token, as the engine's start state holds them: calls kept,
  // and past the end of a rule with no call kept, what follows any call of it. A reading that
  // passed a predicate is marked, each state once per call stack and mark. A call stack is a
  // node of a tree of them (its innermost return state and the node it was pushed on), so that
  // a reading is three numbers.
  struct Frame {
    ATNState* back;
    std::int64_t below;
  };
  struct Reading {
    ATNState* state;
    std::int64_t stack;  // -1: no call kept
    bool guarded;
  };
  constexpr std::size_t kDeepest = 64;
  constexpr std::size_t kMostReadings = 20000;
  std::vector<Frame> frames;
  std::vector<std::size_t> depth;
  std::unordered_map<std::uint64_t, std::int64_t> frame_of;
  std::unordered_set<std::uint64_t> seen;
  std::vector<Reading> open;
  const auto push = [&](std::int64_t below, ATNState* back) {
    const std::uint64_t key = static_cast<std::uint64_t>(below + 1) << 32 | back->stateNumber;
    const auto [it, added] = frame_of.emplace(key, static_cast<std::int64_t>(frames.size()));
    if (added) {
      frames.push_back({back, below});
      depth.push_back(below < 0 ? 1 : depth[static_cast<std::size_t>(below)] + 1);
    }
    return it->second;
  };
  const auto visit = [&](ATNState* state, std::int64_t stack, bool guarded) {
    const std::uint64_t key =
        static_cast<std::uint64_t>(stack + 1) << 32 | (2 * static_cast<std::uint64_t>(state->stateNumber) + (guarded ? 1 : 0));
    if (seen.insert(key).second) open.push_back({state, stack, guarded});
  };
  visit(start, -1, false);
  while (!open.empty()) {
    if (seen.size() > kMostReadings) return false;
    const Reading reading = open.back();
    open.pop_back();
    ATNState* state = reading.state;
    if (state->getStateType() == ATNState::RULE_STOP) {
      if (reading.stack >= 0) {
        const Frame& top = frames[static_cast<std::size_t>(reading.stack)];
        visit(top.back, top.below, reading.guarded);
      } else {
        for (const Transition* link : state->transitions) visit(link->target, -1, reading.guarded);
      }
      continue;
    }
    for (const Transition* step : state->transitions) {
      switch (step->getSerializationType()) {
        case Transition::RULE: {
          if (reading.stack >= 0 && depth[static_cast<std::size_t>(reading.stack)] >= kDeepest) return false;
          const std::int64_t deeper =
              push(reading.stack, static_cast<const antlr4::atn::RuleTransition*>(step)->followState);
          visit(step->target, deeper, reading.guarded);
          break;
        }
        case Transition::PREDICATE:
        case Transition::PRECEDENCE:
          visit(step->target, reading.stack, true);
          break;
        default:
          if (step->isEpsilon()) {
            visit(step->target, reading.stack, reading.guarded);
          } else if (step->matches(type, 1, atn_.maxTokenType)) {
            if (reading.guarded) return false;
            Position at{step->target, {}};
            for (std::int64_t f = reading.stack; f >= 0; f = frames[static_cast<std::size_t>(f)].below) {
              at.returns.push_back(frames[static_cast<std::size_t>(f)].back);
            }
            std::reverse(at.returns.begin(), at.returns.end());
            after.push_back(std::move(at));
          }
      }
    }
  }
  return true;
}

std::vector<std::uint64_t> FirstTokenAlternatives::next_from(const Position& at) {
  std::vector<std::uint64_t> bits(words_, 0);
  ATNState* state = at.state;
  std::size_t depth = at.returns.size();
  // Past the first token the fast prediction passes predicates without evaluating them, so a
  // guarded token counts as any other.
  for (;;) {
    const Tokens& within = within_rule(state);
    for (std::size_t w = 0; w < words_; ++w) bits[w] |= within.bits[w];
    if (!within.reaches_end) break;
    if (depth == 0) {
      const Tokens& follow = follow_of(state->ruleIndex);
      for (std::size_t w = 0; w < words_; ++w) bits[w] |= follow.bits[w];
      break;
    }
    state = at.returns[--depth];
  }
  return bits;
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
