/*
 * Records one group per assertion block the walk enters, built from the block's text alone, while
 * enter_rule's result keeps the walk to the rules that can lead to such a block.
 */
#include "hotspots_lumora/languages/rust/rust_repeated_assertions.hpp"

#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages {

using P = generated::RustParser;

void RustRepeatedAssertions::enterAssertion_blocks(P::Assertion_blocksContext* ctx) {
  groups_.push_back(block_form_group(node_text(ctx)));
}

bool RustRepeatedAssertions::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleTest_code_single_function_scope:
    case P::RuleTest_code_expression:
      return true;
    case P::RuleAssertion_blocks:
      enterAssertion_blocks(static_cast<P::Assertion_blocksContext*>(ctx));
      // The block's whole text is already taken, so nothing below it needs a visit.
      return false;
    default:
      return false;
  }
}

}  // namespace hotspots_lumora::languages
