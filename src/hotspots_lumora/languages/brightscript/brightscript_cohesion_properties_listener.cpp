#include "hotspots_lumora/languages/brightscript/brightscript_cohesion_properties_listener.hpp"

#include <stdexcept>

#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages::cohesion {

using P = generated::BrightScriptParser;

void BrightScriptCohesionPropertiesListener::enterMember_data(P::Member_dataContext* ctx) {
  auto* name = ctx->member_data_name();
  if (name == nullptr) throw std::runtime_error("A BrightScript member access without a member name");
  fields_.emplace_back(node_text(name), Field::Origin::instanceMember);
}

bool BrightScriptCohesionPropertiesListener::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleFunction_declaration:
      enterFunction_declaration(static_cast<P::Function_declarationContext*>(ctx));
      return true;
    case P::RuleGlobal_anonymous_function:
      enterGlobal_anonymous_function(static_cast<P::Global_anonymous_functionContext*>(ctx));
      return true;
    case P::RuleSub_routine_declaration:
      enterSub_routine_declaration(static_cast<P::Sub_routine_declarationContext*>(ctx));
      return true;
    case P::RuleMember_data:
      enterMember_data(static_cast<P::Member_dataContext*>(ctx));
      return false;
    case P::RuleTranslationunit:
    case P::RuleExpression:
    case P::RuleClass_declaration:
    case P::RuleNamespace_declaration:
    case P::RuleSub_body:
    case P::RuleSub_body_statement:
    case P::RuleFunction_body:
    case P::RuleFunction_body_statement:
    case P::RuleAnonymous_function:
      return true;
    default:
      return false;
  }
}

}  // namespace hotspots_lumora::languages::cohesion
