/*
 * Turns each run of Dart assertions met in the walk into one group: `enter_rule` picks out the
 * runs, and `enterAssertion_blocks` passes their statement texts through `statement_form_group`
 * into `groups_`.
 */
#include "hotspots_lumora/languages/dart/dart_repeated_assertions.hpp"

#include <string>
#include <vector>

#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages {

using P = generated::Dart2Parser;

void Dart2RepeatedAssertions::enterAssertion_blocks(P::Assertion_blocksContext* ctx) {
  std::vector<std::string> statements;
  for (auto* statement : ctx->assertion_statement()) statements.push_back(node_text(statement));
  groups_.push_back(statement_form_group(statements));
}

bool Dart2RepeatedAssertions::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    // The scopes may hold runs deeper down, so the walk goes on into them.
    case P::RuleAssertion_scope:
    case P::RuleAssertion_scope_expression:
      return true;
    case P::RuleAssertion_blocks:
      enterAssertion_blocks(static_cast<P::Assertion_blocksContext*>(ctx));
      // The handler has read the statements from the context itself, so nothing below it needs a
      // visit.
      return false;
    default:
      return false;
  }
}

}  // namespace hotspots_lumora::languages
