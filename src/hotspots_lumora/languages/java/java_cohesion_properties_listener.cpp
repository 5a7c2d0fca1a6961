#include "hotspots_lumora/languages/java/java_cohesion_properties_listener.hpp"

#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/scans/member_rescan.hpp"

namespace hotspots_lumora::languages::cohesion {

bool read_as_field(std::string_view name, int start_line, int end_line) {
  // An accessor spans at most three lines.
  return (name.starts_with("get") || name.starts_with("set")) && end_line - start_line < 3;
}

void JavaCohesionPropertiesListener::enterClass_declaration(Parser::Class_declarationContext* ctx) {
  // Kept after the class ends, until the next class replaces it.
  if (auto* name = ctx->class_name()) current_class_ = node_text(name);
}

void JavaCohesionPropertiesListener::enterFunction_declaration(Parser::Function_declarationContext* ctx) {
  auto* name_node = ctx->function_name();
  if (name_node == nullptr) return;
  std::string name = function_name_text(name_node);
  if (!current_class_.empty() && current_class_ == name) return;  // a constructor
  if (read_as_field(name, first_line(ctx), last_line(ctx))) {
    fields_.emplace_back(std::move(name), Field::Origin::plainAccessor);
    return;
  }
  auto* body = ctx->function_body();
  if (body == nullptr) return;
  const auto [start, end] = function_lines(ctx);
  functions_.emplace_back(std::move(name), start, end, function_body_text(body));
  set_columns(functions_.back(), ctx);
}

void JavaCohesionPropertiesListener::enterVariable_field(Parser::Variable_fieldContext* ctx) {
  if (auto* name = ctx->variable_name()) fields_.emplace_back(node_text(name), Field::Origin::instanceMember);
}

bool JavaCohesionPropertiesListener::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case Parser::RuleTranslationunit:
    case Parser::RuleExpression:
    case Parser::RuleInside_class_expression:
    // A nested record's body is a passed block, as a nested class's is.
    case Parser::RuleRecord_declaration:
      return true;
    case Parser::RuleClass_declaration:
      enterClass_declaration(static_cast<Parser::Class_declarationContext*>(ctx));
      return true;
    case Parser::RuleFunction_declaration:
      enterFunction_declaration(static_cast<Parser::Function_declarationContext*>(ctx));
      return false;
    case Parser::RuleVariable_field:
      enterVariable_field(static_cast<Parser::Variable_fieldContext*>(ctx));
      return false;
    case Parser::RuleBlock_statement: {
      // Only blocks among the members are reached: the walk enters no function or initialiser.
      const auto [start, end] = function_lines(ctx);
      blocks_.emplace_back(kPassedBlock, start, end, std::string());
      set_columns(blocks_.back(), ctx);
      return false;
    }
    default:
      // Filler, brace blocks, bodies and anonymous-object initialisers hold no members.
      return false;
  }
}

}  // namespace hotspots_lumora::languages::cohesion
