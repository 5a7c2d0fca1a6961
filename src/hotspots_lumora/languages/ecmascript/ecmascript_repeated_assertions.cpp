/*
 * Turns each run of assertion statements in the parse tree into one group of statement texts,
 * added to groups_ in the order the runs are entered.
 */
#include "hotspots_lumora/languages/ecmascript/ecmascript_repeated_assertions.hpp"

#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages {

using P = generated::EcmaScriptConsecutiveAssertionsParser;

void EcmaScriptRepeatedAssertions::enterAssertion_blocks(P::Assertion_blocksContext* ctx) {
  if (ctx == nullptr) return;
  std::vector<std::string> statements;
  for (auto* statement : ctx->assertion_statement()) statements.push_back(node_text(statement));
  // With split on, a statement's text "a();b();" is cut at its ";".
  groups_.push_back(statement_form_group(statements, /*split=*/true));
}

bool EcmaScriptRepeatedAssertions::enter_rule(antlr4::ParserRuleContext* ctx) { return enter_assertion_rule<P>(*this, ctx); }

}  // namespace hotspots_lumora::languages
