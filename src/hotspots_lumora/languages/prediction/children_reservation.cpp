#include "hotspots_lumora/languages/prediction/children_reservation.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "hotspots_lumora/languages/front_end/one_per_grammar.hpp"

namespace hotspots_lumora::languages {

namespace {

using antlr4::atn::ATNState;
using antlr4::atn::Transition;

// Counts of children stop here: a loop's many count as this many.
constexpr std::size_t kMany = 8;
// Room for a loop's children is made for a few: a long loop grows as it goes.
constexpr std::size_t kLoopRoom = 4;

// The transitions into each state, as one list ordered by the state they lead to: the two
// walks below read it, and a list per state cost a grammar's first parse more than the walks.
struct Incoming {
  struct Into {
    std::uint32_t from;
    std::uint32_t children;
  };
  std::vector<std::uint32_t> first;  // by state: where its transitions begin in `edges`; one more at the end
  std::vector<Into> edges;
};

Incoming incoming(const antlr4::atn::ATN& atn) {
  Incoming in;
  in.first.assign(atn.states.size() + 1, 0);
  const auto each = [&](auto&& visit) {
    for (ATNState* state : atn.states) {
      if (state == nullptr || state->getStateType() == ATNState::RULE_STOP) continue;
      for (const Transition* t : state->transitions) {
        // A rule call is one child, and goes on where the call returns to; a token is one child.
        const bool call = t->getSerializationType() == Transition::RULE;
        const ATNState* next = call ? static_cast<const antlr4::atn::RuleTransition*>(t)->followState : t->target;
        if (next != nullptr) visit(*state, *next, call || !t->isEpsilon() ? 1 : 0);
      }
    }
  };
  each([&](const ATNState&, const ATNState& next, std::uint32_t) { ++in.first[next.stateNumber + 1]; });
  for (std::size_t i = 1; i < in.first.size(); ++i) in.first[i] += in.first[i - 1];
  in.edges.resize(in.first.back());
  std::vector<std::uint32_t> filled(in.first.begin(), in.first.end() - 1);
  each([&](const ATNState& from, const ATNState& next, std::uint32_t children) {
    in.edges[filled[next.stateNumber]++] = {static_cast<std::uint32_t>(from.stateNumber), children};
  });
  return in;
}

// For each state, `better` of the children on the paths from it to its rule's end, each
// count at most kMany: from the rules' ends (0) back along the transitions into each state
// whose count changed, until none changes. Every count moves one way and stays within
// [0, kMany], so each state is taken up a few times at most.
template <class Better>
std::vector<std::size_t> children_to_end(const antlr4::atn::ATN& atn, const Incoming& in, std::size_t unknown,
                                         Better better) {
  std::vector<std::size_t> count(atn.states.size(), unknown);
  std::vector<std::size_t> changed;
  for (const ATNState* stop : atn.ruleToStopState) {
    if (stop == nullptr) continue;
    count[stop->stateNumber] = 0;
    changed.push_back(stop->stateNumber);
  }
  while (!changed.empty()) {
    const std::size_t s = changed.back();
    changed.pop_back();
    for (std::uint32_t e = in.first[s]; e < in.first[s + 1]; ++e) {
      const Incoming::Into& edge = in.edges[e];
      const std::size_t offered = std::min(count[s] + edge.children, kMany);
      const std::size_t kept = count[edge.from];
      const std::size_t best = kept == unknown ? offered : better(kept, offered);
      if (best != kept) {
        count[edge.from] = best;
        changed.push_back(edge.from);
      }
    }
  }
  return count;
}

}  // namespace

ChildrenByAlternative::ChildrenByAlternative(const antlr4::atn::ATN& atn) : rules_(atn.ruleToStartState.size()) {
  constexpr std::size_t kUnreached = std::numeric_limits<std::size_t>::max();
  const Incoming in = incoming(atn);
  const std::vector<std::size_t> fewest =
      children_to_end(atn, in, kUnreached, [](std::size_t a, std::size_t b) { return std::min(a, b); });
  const std::vector<std::size_t> most =
      children_to_end(atn, in, kUnreached, [](std::size_t a, std::size_t b) { return std::max(a, b); });
  std::vector<std::vector<const ATNState*>> starts(rules_);
  for (std::size_t r = 0; r < rules_; ++r) {
    const antlr4::atn::RuleStartState* start = atn.ruleToStartState[r];
    if (start == nullptr || start->isLeftRecursiveRule) continue;
    // The states where each alternative of the rule begins: a rule of several alternatives enters
    // a block of them, one of a single alternative enters it directly (and where that begins with
    // an optional block, the block's way round its alternatives leads straight to its end).
    ATNState* entry = start->transitions.size() == 1 ? start->transitions[0]->target : nullptr;
    const auto* block = entry != nullptr && entry->getStateType() == ATNState::BLOCK_START
                            ? static_cast<const antlr4::atn::BlockStartState*>(entry)
                            : nullptr;
    const bool alternatives = block != nullptr && block->transitions.size() > 1 &&
                              std::none_of(block->transitions.begin(), block->transitions.end(),
                                           [block](const Transition* t) { return t->target == block->endState; });
    if (!alternatives) starts[r].push_back(start);
    for (std::size_t a = 0; alternatives && a < block->transitions.size(); ++a)
      starts[r].push_back(block->transitions[a]->target);
    stride_ = std::max(stride_, starts[r].size() + 1);
  }
  rooms_.assign(rules_ * stride_, 0);
  for (std::size_t r = 0; r < rules_; ++r) {
    for (std::size_t a = 0; a < starts[r].size(); ++a) {
      const std::size_t s = starts[r][a]->stateNumber;
      if (fewest[s] == kUnreached || fewest[s] == 0) continue;
      const std::size_t room = std::max(fewest[s], most[s] >= kMany ? kLoopRoom : most[s]);
      rooms_[r * stride_ + a + 1] = static_cast<std::uint8_t>(std::min(room, kMany));
    }
  }
}

const ChildrenByAlternative& children_by_alternative(const antlr4::atn::ATN& atn) {
  return one_per_grammar<const ChildrenByAlternative>(atn, atn);
}

}  // namespace hotspots_lumora::languages
