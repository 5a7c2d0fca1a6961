#include "hotspots_lumora/languages/single_token_predictions.hpp"

#include <map>
#include <memory>
#include <set>
#include <utility>

namespace hotspots_lumora::languages {

namespace {

using antlr4::atn::ATNState;
using antlr4::atn::Transition;

constexpr std::uint16_t kUnknown = 0xFFFF;
// Steps of one walk beyond which its answer is left to the engine.
constexpr std::size_t kMaxSteps = 200000;

bool is_predicate(const Transition* t) {
  const auto type = t->getSerializationType();
  return type == Transition::PREDICATE || type == Transition::PRECEDENCE;
}

// A place in the network: a state and the states to return to when rules end (innermost last).
struct Place {
  ATNState* state;
  std::vector<ATNState*> stack;
  bool operator<(const Place& o) const {
    if (state->stateNumber != o.state->stateNumber) return state->stateNumber < o.state->stateNumber;
    if (stack.size() != o.stack.size()) return stack.size() < o.stack.size();
    for (std::size_t i = 0; i < stack.size(); ++i)
      if (stack[i]->stateNumber != o.stack[i]->stateNumber) return stack[i]->stateNumber < o.stack[i]->stateNumber;
    return false;
  }
};

// Walks every path without input from `from`, as the fast stage's closure does: into rules and
// back, and past the end of the rule the walk began in along the rule's every follow link (the
// fast stage reads without the rules around the decision). With `through_predicates`, paths
// pass predicates; otherwise they stop there. `at(place)` is told of every state reached that
// reads a token; it answers true to end the walk. False when the walk ran past its bound.
template <class At>
bool walk_without_input(Place from, bool through_predicates, At&& at, bool& ended) {
  std::set<Place> seen;
  std::vector<Place> work{std::move(from)};
  std::size_t steps = 0;
  ended = false;
  while (!work.empty()) {
    if (++steps > kMaxSteps) return false;
    Place p = std::move(work.back());
    work.pop_back();
    if (!seen.insert(p).second) continue;
    if (p.state->getStateType() == ATNState::RULE_STOP && !p.stack.empty()) {
      ATNState* back = p.stack.back();
      p.stack.pop_back();
      work.push_back({back, std::move(p.stack)});
      continue;
    }
    bool reads = false;
    for (Transition* t : p.state->transitions) {
      if (!t->isEpsilon()) {
        reads = true;
        continue;
      }
      if (is_predicate(t) && !through_predicates) continue;
      if (t->getSerializationType() == Transition::RULE) {
        std::vector<ATNState*> stack = p.stack;
        stack.push_back(static_cast<antlr4::atn::RuleTransition*>(t)->followState);
        work.push_back({t->target, std::move(stack)});
      } else {
        work.push_back({t->target, p.stack});
      }
    }
    if (reads && at(p)) {
      ended = true;
      return true;
    }
  }
  return true;
}

}  // namespace

SingleTokenAlternatives::SingleTokenAlternatives(const antlr4::atn::ATN& atn)
    : atn_(atn), max_type_(atn.maxTokenType), decisions_(atn.decisionToState.size()) {}

void SingleTokenAlternatives::prepare(std::size_t decision, Decision& d) {
  d.prepared = true;
  antlr4::atn::DecisionState* state = atn_.decisionToState[decision];
  if (auto* entry = dynamic_cast<antlr4::atn::StarLoopEntryState*>(state); entry != nullptr && entry->isPrecedenceDecision) {
    return;
  }
  const std::size_t alts = state->transitions.size();
  if (alts < 2 || alts >= kUnknown) return;
  d.first.assign(alts, std::vector<bool>(max_type_ + 1, false));
  for (std::size_t alt = 0; alt < alts; ++alt) {
    std::vector<bool>& first = d.first[alt];
    bool ended = false;
    const bool whole = walk_without_input(
        {state->transitions[alt]->target, {}}, true,
        [&](const Place& p) {
          for (Transition* t : p.state->transitions) {
            if (t->isEpsilon()) continue;
            for (std::size_t type = 1; type <= max_type_; ++type)
              if (!first[type] && t->matches(type, 1, max_type_)) first[type] = true;
          }
          return false;
        },
        ended);
    if (!whole) return;
  }
  d.answers.assign(max_type_ + 1, kUnknown);
  d.answerable = true;
}

// Whether alternative `alt` (0-based) of `decision` has a path free of predicates to a state
// that reads a token of `type`: the fast stage's configuration of that path carries no
// predicate (those after the first token are not collected at all), so none is evaluated.
bool SingleTokenAlternatives::free_path_through(std::size_t decision, std::size_t alt, std::size_t type) const {
  ATNState* state = atn_.decisionToState[decision];
  bool ended = false;
  const bool complete = walk_without_input(
      {state->transitions[alt]->target, {}}, false,
      [&](const Place& p) {
        for (Transition* t : p.state->transitions)
          if (!t->isEpsilon() && t->matches(type, 1, max_type_)) return true;
        return false;
      },
      ended);
  return complete && ended;
}

std::size_t SingleTokenAlternatives::alternative(std::size_t decision, std::size_t type) {
  if (decision >= decisions_.size() || type == 0 || type > max_type_) return 0;
  Decision& d = decisions_[decision];
  if (!d.prepared) prepare(decision, d);
  if (!d.answerable) return 0;
  std::uint16_t& answer = d.answers[type];
  if (answer != kUnknown) return answer;
  answer = 0;
  std::size_t only = 0;
  for (std::size_t alt = 0; alt < d.first.size(); ++alt) {
    if (!d.first[alt][type]) continue;
    if (only != 0) return 0;
    only = alt + 1;
  }
  if (only != 0 && free_path_through(decision, only - 1, type)) answer = static_cast<std::uint16_t>(only);
  return answer;
}

SingleTokenAlternatives& single_token_alternatives(const antlr4::atn::ATN& atn) {
  static std::map<const antlr4::atn::ATN*, std::unique_ptr<SingleTokenAlternatives>> tables;
  auto& table = tables[&atn];
  if (!table) table = std::make_unique<SingleTokenAlternatives>(atn);
  return *table;
}

}  // namespace hotspots_lumora::languages
