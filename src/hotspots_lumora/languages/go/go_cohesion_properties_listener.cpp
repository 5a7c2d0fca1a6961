/*
 * Gathers a Go file's functions and fields while its scan tree is walked. enter_rule both
 * dispatches and steers: it hands a declaration or a name to its recorder, and its result tells
 * whether the nodes below are to be visited.
 */
#include "hotspots_lumora/languages/go/go_cohesion_properties_listener.hpp"

#include "hotspots_lumora/languages/go/go_function_listener.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages::cohesion {

using P = generated::GoParser;

void GoCohesionPropertiesListener::enterFunction_declaration(P::Function_declarationContext* ctx) {
  add_go_function(functions_, ctx);
}

void GoCohesionPropertiesListener::enterVariable_name(P::Variable_nameContext* ctx) {
  fields_.emplace_back(node_text(ctx), Field::Origin::instanceMember);
}

bool GoCohesionPropertiesListener::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleFunction_declaration:
      enterFunction_declaration(static_cast<P::Function_declarationContext*>(ctx));
      // Stops here, so names declared in a body never reach the field recorder.
      return false;
    case P::RuleVariable_name:
      enterVariable_name(static_cast<P::Variable_nameContext*>(ctx));
      return false;
    // These rules record nothing themselves; they are opened because variable names lie below
    // them.
    case P::RuleVariable_declarations:
    case P::RuleSingle_variable:
    case P::RuleConsecutive_variables:
    case P::RuleConsecutive_variables_list:
    case P::RuleMultiple_variables:
    case P::RuleMultiple_variables_declaration_body:
    case P::RuleVariable_init_shortcut:
    case P::RuleConst_declaration:
      return true;
    default:
      return go_declarations_below(ctx->getRuleIndex());
  }
}

}  // namespace hotspots_lumora::languages::cohesion
