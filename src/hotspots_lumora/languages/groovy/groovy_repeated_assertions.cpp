#include "hotspots_lumora/languages/groovy/groovy_repeated_assertions.hpp"

#include "hotspots_lumora/languages/listener_text.hpp"

namespace hotspots_lumora::languages {

void GroovyRepeatedAssertions::enterAssertion_blocks(Parser::Assertion_blocksContext* ctx) {
  if (ctx == nullptr) return;
  groups_.push_back(line_form_group(node_text(ctx)));
}

}  // namespace hotspots_lumora::languages
