#pragma once

// The full-context stage's look at the one token after a state, through the rules around it.

#include <cstddef>

#include <antlr4-runtime.h>

namespace hotspots_lumora::languages {

// Whether a token of `type` can be read right after `state`, a state of the rule of `context`,
// with the rules around it invoked as `context` and its parents were: within the rule, else in
// its caller after the call, and so on out as far as each rule may end there. This is the
// full-context stage's look at one token, which climbs only the callers that may end (the
// engine's own full-context prediction converts the whole stack, every block a text leaves
// open, at every call). Neither predicates nor the end of input are read: false for those.
inline bool reads_next_in_context(const antlr4::atn::ATN& atn, antlr4::atn::ATNState* state,
                                  const antlr4::RuleContext* context, std::size_t type) {
  if (type == antlr4::Token::EOF) return false;
  for (std::size_t levels = 0; state != nullptr && levels < 256; ++levels) {
    const antlr4::misc::IntervalSet& next = atn.nextTokens(state);
    if (next.contains(type)) return true;
    if (!next.contains(antlr4::Token::EPSILON) || context == nullptr || context->invokingState >= atn.states.size()) {
      return false;
    }
    const antlr4::atn::Transition* call = atn.states[context->invokingState]->transitions[0];
    if (call->getSerializationType() != antlr4::atn::Transition::RULE) return false;
    state = static_cast<const antlr4::atn::RuleTransition*>(call)->followState;
    context = dynamic_cast<const antlr4::RuleContext*>(context->parent);
  }
  return false;
}

}  // namespace hotspots_lumora::languages
