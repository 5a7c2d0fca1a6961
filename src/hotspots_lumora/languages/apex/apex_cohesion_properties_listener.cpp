/*
 * Collects functions and fields in one walk of the tree, with the latest class name as the state
 * that tells constructors from methods. enter_rule dispatches on the rule index, and its result
 * says whether the walk goes on below the node.
 */
#include "hotspots_lumora/languages/apex/apex_cohesion_properties_listener.hpp"

#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages::cohesion {

void ApexCohesionPropertiesListener::enterClass_declaration(Parser::Class_declarationContext* ctx) {
  // A declaration without a name leaves the previous class name in force.
  if (auto* name = ctx->class_name()) current_class_ = node_text(name);
}

void ApexCohesionPropertiesListener::enterFunction_declaration(Parser::Function_declarationContext* ctx) {
  auto* name = ctx->function_name();
  if (name == nullptr) return;
  // While no class has been entered the name is empty, and no function counts as a constructor.
  if (!current_class_.empty() && current_class_ == function_name_text(name)) return;  // a constructor
  functions_.enterFunction_declaration(ctx);
}

void ApexCohesionPropertiesListener::enterVariable_field(Parser::Variable_fieldContext* ctx) {
  if (auto* name = ctx->variable_name()) fields_.emplace_back(node_text(name), Field::Origin::instanceMember);
}

bool ApexCohesionPropertiesListener::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case Parser::RuleClass_declaration:
      enterClass_declaration(static_cast<Parser::Class_declarationContext*>(ctx));
      // The name is set before the walk descends, so the members below are compared with their own
      // class.
      return true;
    case Parser::RuleFunction_declaration:
      enterFunction_declaration(static_cast<Parser::Function_declarationContext*>(ctx));
      return false;
    case Parser::RuleVariable_field:
      enterVariable_field(static_cast<Parser::Variable_fieldContext*>(ctx));
      return false;
    default:
      return languages::apex_declarations_below(ctx->getRuleIndex());
  }
}

}  // namespace hotspots_lumora::languages::cohesion
