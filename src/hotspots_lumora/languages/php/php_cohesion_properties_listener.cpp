#include "hotspots_lumora/languages/php/php_cohesion_properties_listener.hpp"

#include <utility>

#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages::cohesion {

using P = generated::PHPParser;

std::string php_escaped_field_name(std::string_view variable) {
  std::string out;
  out.reserve(variable.size() + 2);
  for (const char c : variable) {
    if (c == '$') out += '\\';
    out += c;
  }
  return out;
}

void PHPCohesionPropertiesListener::enterClass_block(P::Class_blockContext* ctx) {
  if (auto* name = ctx->class_name()) class_scope_.enterScope(node_text(name));
}

void PHPCohesionPropertiesListener::exitClass_block(P::Class_blockContext* ctx) {
  if (ctx->class_name() != nullptr) class_scope_.leaveScope();
}

void PHPCohesionPropertiesListener::enterFunction_declaration(P::Function_declarationContext* ctx) {
  auto* name = ctx->function_name();
  auto* scope = ctx->function_scope();
  if (name == nullptr || scope == nullptr) return;
  const auto [start, end] = function_lines(ctx);
  functions_.emplace_back(node_text(name), start, end, function_body_text(scope));
}

void PHPCohesionPropertiesListener::enterMember_function(P::Member_functionContext* ctx) {
  auto* name = ctx->member_function_name();
  auto* scope = ctx->function_scope();
  if (name == nullptr || scope == nullptr) return;
  const auto [start, end] = function_lines(ctx);
  functions_.emplace_back(class_scope_.scopedName(node_text(name)), start, end, function_body_text(scope));
}

void PHPCohesionPropertiesListener::enterVariable_field(P::Variable_fieldContext* ctx) {
  auto* variable = ctx->PARAMETER_NAME();
  if (variable == nullptr) return;
  fields_.emplace_back(php_escaped_field_name(variable->getText()), Field::Origin::instanceMember);
}

void PHPCohesionPropertiesListener::enterGlobal_anything(P::Global_anythingContext* ctx) {
  global_code_.push_back(node_text(ctx));
}

std::vector<FunctionDefinition> PHPCohesionPropertiesListener::getFunctions() const {
  std::vector<FunctionDefinition> out = functions_;
  std::string body;
  for (const auto& text : global_code_) {
    if (!body.empty()) body += ' ';
    body += text;
  }
  out.emplace_back("<global>", 0, 1, std::move(body));
  return out;
}

bool PHPCohesionPropertiesListener::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleTranslationunit:
    case P::RuleGlobal_expression:
    case P::RuleExpression:
    case P::RuleTop_level_block_statement:
    case P::RuleClass_body:
    case P::RuleInstance_or_class_variable:
    case P::RuleGlobal_variable:
      return true;
    case P::RuleClass_block:
      enterClass_block(static_cast<P::Class_blockContext*>(ctx));
      return true;
    case P::RuleFunction_declaration:
      enterFunction_declaration(static_cast<P::Function_declarationContext*>(ctx));
      return false;
    case P::RuleMember_function:
      enterMember_function(static_cast<P::Member_functionContext*>(ctx));
      return false;
    case P::RuleVariable_field:
      enterVariable_field(static_cast<P::Variable_fieldContext*>(ctx));
      return false;
    case P::RuleGlobal_anything:
      enterGlobal_anything(static_cast<P::Global_anythingContext*>(ctx));
      return false;
    default:
      // Function scopes, class headers and blocks in class bodies hold none of them.
      return false;
  }
}

void PHPCohesionPropertiesListener::exit_rule(antlr4::ParserRuleContext* ctx) {
  if (ctx->getRuleIndex() == P::RuleClass_block) exitClass_block(static_cast<P::Class_blockContext*>(ctx));
}

}  // namespace hotspots_lumora::languages::cohesion
