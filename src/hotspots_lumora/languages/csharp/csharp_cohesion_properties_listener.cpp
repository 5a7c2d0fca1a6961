#include "hotspots_lumora/languages/csharp/csharp_cohesion_properties_listener.hpp"

#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages::cohesion {

namespace {

// The declaration's text, modifiers and return type included, begins with get or set.
bool starts_like_accessor(antlr4::ParserRuleContext* ctx) {
  const std::string text = node_text(ctx);
  return text.starts_with("get") || text.starts_with("set");
}

// Spans at most three lines.
bool is_short(const antlr4::ParserRuleContext* ctx) { return last_line(ctx) - first_line(ctx) < 3; }

}  // namespace

void CSharpCohesionPropertiesListener::enterClass_declaration(Parser::Class_declarationContext* ctx) {
  // Kept after the class ends, until the next class replaces it.
  if (auto* name = ctx->class_name()) current_class_ = node_text(name);
}

void CSharpCohesionPropertiesListener::enterFunction_declaration(Parser::Function_declarationContext* ctx) {
  auto* name_node = ctx->function_name();
  if (name_node == nullptr) return;
  std::string name = function_name_text(name_node);
  if (!current_class_.empty() && current_class_ == name) return;  // a constructor
  if (starts_like_accessor(ctx) && is_short(ctx)) {
    fields_.emplace_back(std::move(name), Field::Origin::plainAccessor);
    return;
  }
  auto* definition = ctx->full_method_definition();
  if (definition == nullptr) return;
  antlr4::tree::ParseTree* body = definition->expression_body_definition();
  if (body == nullptr) body = definition->function_body();
  if (body == nullptr) return;
  const auto [start, end] = function_lines(ctx);
  functions_.emplace_back(std::move(name), start, end, function_body_text(body));
  set_columns(functions_.back(), ctx);
}

void CSharpCohesionPropertiesListener::enterProperty_accessor(Parser::Property_accessorContext* ctx) {
  if (auto* name = ctx->variable_name()) fields_.emplace_back(node_text(name), Field::Origin::plainAccessor);
}

void CSharpCohesionPropertiesListener::enterVariable_field(Parser::Variable_fieldContext* ctx) {
  if (auto* name = ctx->variable_name()) fields_.emplace_back(node_text(name), Field::Origin::instanceMember);
}

bool CSharpCohesionPropertiesListener::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case Parser::RuleTranslationunit:
    case Parser::RuleExpression:
    case Parser::RuleNamespace_block:
    case Parser::RuleInside_class_expression:
      return true;
    case Parser::RuleClass_declaration:
      enterClass_declaration(static_cast<Parser::Class_declarationContext*>(ctx));
      return true;
    case Parser::RuleFunction_declaration:
      enterFunction_declaration(static_cast<Parser::Function_declarationContext*>(ctx));
      return false;
    case Parser::RuleProperty_accessor:
      enterProperty_accessor(static_cast<Parser::Property_accessorContext*>(ctx));
      return false;
    case Parser::RuleVariable_field:
      enterVariable_field(static_cast<Parser::Variable_fieldContext*>(ctx));
      return false;
    default:
      // Filler, brace blocks (nested types among them), bodies and object initialisers
      // hold no members of a class.
      return false;
  }
}

}  // namespace hotspots_lumora::languages::cohesion
