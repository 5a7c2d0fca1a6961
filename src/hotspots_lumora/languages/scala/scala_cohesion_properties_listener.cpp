#include "hotspots_lumora/languages/scala/scala_cohesion_properties_listener.hpp"

#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/scala/scala_function_listener.hpp"

namespace hotspots_lumora::languages::cohesion {

using P = generated::ScalaParser;

void ScalaCohesionPropertiesListener::enterFunction_declaration(P::Function_declarationContext* ctx) {
  auto* name = ctx->function_name();
  // An abstract def is no function here either: it would dilute the class's cohesion with a
  // member that uses nothing.
  if (name == nullptr || !scala_declares_body(ctx)) return;
  add_scala_function(functions_, ctx, node_text(name), scala_function_body(ctx));
}

void ScalaCohesionPropertiesListener::addTest(antlr4::ParserRuleContext* ctx, antlr4::tree::ParseTree* name,
                                              P::Function_bodyContext* body) {
  if (name == nullptr || body == nullptr) return;
  add_scala_function(functions_, ctx, node_text(name), node_text(body));
}

void ScalaCohesionPropertiesListener::enterBdd_scenario(P::Bdd_scenarioContext* ctx) {
  addTest(ctx, ctx->bdd_scenario_name(), ctx->function_body());
}

void ScalaCohesionPropertiesListener::enterPlain_test(P::Plain_testContext* ctx) {
  addTest(ctx, ctx->plain_test_name(), ctx->function_body());
}

void ScalaCohesionPropertiesListener::enterScala_test_spec(P::Scala_test_specContext* ctx) {
  addTest(ctx, ctx->test_description(), ctx->function_body());
}

void ScalaCohesionPropertiesListener::enterMember_variable_name(P::Member_variable_nameContext* ctx) {
  fields_.emplace_back(node_text(ctx), Field::Origin::instanceMember);
  field_lines_.push_back(static_cast<int>(ctx->getStart()->getLine()));
}

bool ScalaCohesionPropertiesListener::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleFunction_declaration:
      enterFunction_declaration(static_cast<P::Function_declarationContext*>(ctx));
      return false;
    case P::RuleBdd_scenario:
      enterBdd_scenario(static_cast<P::Bdd_scenarioContext*>(ctx));
      return false;
    case P::RulePlain_test:
      enterPlain_test(static_cast<P::Plain_testContext*>(ctx));
      return false;
    case P::RuleScala_test_spec:
      enterScala_test_spec(static_cast<P::Scala_test_specContext*>(ctx));
      return false;
    case P::RuleMember_variable_name:
      enterMember_variable_name(static_cast<P::Member_variable_nameContext*>(ctx));
      return false;
    case P::RuleMember_variable:
    case P::RuleConstructor_params:
    case P::RuleConstructor_member_variable_list:
    case P::RuleConstructor_member_variable:
      return true;
    default:
      return scala_declarations_below(ctx->getRuleIndex());
  }
}

}  // namespace hotspots_lumora::languages::cohesion
