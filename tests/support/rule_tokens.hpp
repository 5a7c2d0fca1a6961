#pragma once

// What a grammar's rules name, read from its ATN, and token types by their names: what the
// register's word-table entries hold a language's table of words to.

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include <antlr4-runtime.h>

namespace vx_test::fast_paths {

// A token type by its name in `vocabulary`: the symbolic name, else the literal one (a keyword
// the grammar writes in its rules without naming it, as 'receive').
inline std::string token_name(const antlr4::dfa::Vocabulary& vocabulary, std::size_t type) {
  const std::string name = vocabulary.getSymbolicName(type);
  return name.empty() ? vocabulary.getLiteralName(type) : name;
}

// The tokens the rules `rules` match themselves (their atoms, sets and ranges; not the
// complements `~x`, nor the wildcard), and with `through_calls` those of every rule they call,
// and those call, too.
inline std::set<std::size_t> rule_tokens(const antlr4::atn::ATN& atn, const std::vector<std::size_t>& rules,
                                         bool through_calls) {
  std::set<std::size_t> within(rules.begin(), rules.end());
  std::set<std::size_t> tokens;
  for (bool grew = true; grew;) {
    grew = false;
    for (const antlr4::atn::ATNState* state : atn.states) {
      if (state == nullptr || !within.contains(state->ruleIndex)) continue;
      for (const antlr4::atn::Transition* t : state->transitions) {
        using T = antlr4::atn::Transition;
        switch (t->getSerializationType()) {
          case T::RULE:
            if (through_calls) grew = within.insert(t->target->ruleIndex).second || grew;
            break;
          case T::ATOM:
          case T::SET:
          case T::RANGE:
            for (const std::ptrdiff_t type : t->label().toList()) tokens.insert(static_cast<std::size_t>(type));
            break;
          default:
            break;
        }
      }
    }
  }
  return tokens;
}

// The tokens a rule's parse may begin with.
inline std::set<std::size_t> first_tokens_of(const antlr4::atn::ATN& atn, std::size_t rule) {
  std::set<std::size_t> tokens;
  for (const std::ptrdiff_t type : atn.nextTokens(atn.ruleToStartState[rule]).toList()) {
    tokens.insert(static_cast<std::size_t>(type));
  }
  return tokens;
}

// The tokens the rules that call `rule` begin with (the keywords before a condition, say).
inline std::set<std::size_t> first_tokens_of_callers(const antlr4::atn::ATN& atn, std::size_t rule) {
  std::set<std::size_t> callers;
  for (const antlr4::atn::ATNState* state : atn.states) {
    if (state == nullptr) continue;
    for (const antlr4::atn::Transition* t : state->transitions) {
      if (t->getSerializationType() == antlr4::atn::Transition::RULE && t->target->ruleIndex == rule) {
        callers.insert(state->ruleIndex);
      }
    }
  }
  std::set<std::size_t> tokens;
  for (const std::size_t caller : callers) tokens.merge(first_tokens_of(atn, caller));
  return tokens;
}

}  // namespace vx_test::fast_paths
