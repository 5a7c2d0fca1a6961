/*
 * Turns each run of assertion forms met in the parse tree into one group, choosing by rule index
 * which subtrees are worth entering.
 */
#include "hotspots_lumora/languages/clojure/clojure_repeated_assertions.hpp"

#include <string>
#include <vector>

#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages {

using P = generated::ClojureNamedElementsParser;

// Two adjacent forms, "(is a) (is b)", give one group built from two strings, in source order.
void ClojureRepeatedAssertions::enterAssertion_blocks(P::Assertion_blocksContext* ctx) {
  std::vector<std::string> statements;
  for (auto* statement : ctx->assertion_statement()) statements.push_back(node_text(statement));
  groups_.push_back(statement_form_group(statements));
}

bool ClojureRepeatedAssertions::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleTest_specific_scope:
    case P::RuleTest_specific_expression:
      return true;
    case P::RuleAssertion_blocks:
      enterAssertion_blocks(static_cast<P::Assertion_blocksContext*>(ctx));
      // The run was read whole above, so an (is ...) nested inside one of its statements starts no
      // group of its own.
      return false;
    default:
      return false;
  }
}

}  // namespace hotspots_lumora::languages
