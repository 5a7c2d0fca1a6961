/*
 * Collects one group of strings for each assertion block the walk enters, and the walk goes no
 * deeper than the block, since enter_assertion_rule refuses its children.
 */
#include "hotspots_lumora/languages/apex/apex_repeated_assertions.hpp"

#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages {

using P = generated::ApexConsecutiveAssertionsParser;

void ApexRepeatedAssertions::enterAssertion_blocks(P::Assertion_blocksContext* ctx) {
  if (ctx == nullptr) return;
  groups_.push_back(block_form_group(node_text(ctx)));
}

bool ApexRepeatedAssertions::enter_rule(antlr4::ParserRuleContext* ctx) { return enter_assertion_rule<P>(*this, ctx); }

}  // namespace hotspots_lumora::languages
