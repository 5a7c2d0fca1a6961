/*
 * Collects the functions and fields of a Swift parse tree into functions_ and fields_. enter_rule
 * is the gate: it lets the walk descend only where declarations can stand, hands a variable name
 * or a function node to its reader, and declines whatever lies below.
 */
#include "hotspots_lumora/languages/swift/swift_cohesion_properties_listener.hpp"

#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages::cohesion {

using P = generated::SwiftCohesionParser;

void SwiftCohesionPropertiesListener::enterFunction_declaration(P::Function_declarationContext* ctx) {
  auto* name = ctx->function_name();
  auto* scope = ctx->function_scope();
  // A declaration whose name or scope is absent from the tree is passed over whole.
  if (name == nullptr || scope == nullptr) return;
  const auto [start, end] = function_lines(ctx);
  // The scope's own text: the lexer leaves no line feed inside a token.
  functions_.emplace_back(node_text(name), start, end, node_text(scope));
  // Works on the entry just added, so it has to follow the emplace_back.
  set_columns(functions_.back(), ctx);
}

void SwiftCohesionPropertiesListener::enterVariable_name(P::Variable_nameContext* ctx) {
  fields_.emplace_back(node_text(ctx), Field::Origin::instanceMember);
}

bool SwiftCohesionPropertiesListener::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleTranslationunit:
    case P::RuleExpression:
    case P::RuleClass_block:
    case P::RuleClass_expression:
    case P::RuleVariable_field:
      return true;
    case P::RuleVariable_name:
      enterVariable_name(static_cast<P::Variable_nameContext*>(ctx));
      return false;
    case P::RuleFunction_declaration:
      enterFunction_declaration(static_cast<P::Function_declarationContext*>(ctx));
      // Declining here keeps local variables and nested functions out of the reading.
      return false;
    default:
      // Names, heads, single tokens, blocks and the bodies of functions and initialisers.
      return false;
  }
}

}  // namespace hotspots_lumora::languages::cohesion
