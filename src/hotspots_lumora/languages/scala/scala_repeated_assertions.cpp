/*
 * Turns each assertion block the tree walk enters into one group, kept in walk order.
 */
#include "hotspots_lumora/languages/scala/scala_repeated_assertions.hpp"

#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages {

void ScalaRepeatedAssertions::enterAssertion_blocks(Parser::Assertion_blocksContext* ctx) {
  std::vector<std::string> statements;
  for (auto* statement : ctx->assertion_statement()) statements.push_back(node_text(statement));
  // Nothing is filtered here: a block of a single statement still adds its group.
  groups_.push_back(statement_form_group(statements));
}

}  // namespace hotspots_lumora::languages
