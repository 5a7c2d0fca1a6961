/*
 * Turns a walk over a Rust parse tree into the functions and fields that cohesion is measured on.
 * enter_rule picks a callback by the node's rule index, and its result tells the walk whether to
 * go on into the children; exit_rule closes what a callback opened. Functions and their containing
 * types are passed on to functions_, while fields are appended to fields_ here. Struct and enum
 * names sit in two separate scopes, so each enter must be matched by its exit, or later fields
 * would get the wrong prefix.
 */
#include "hotspots_lumora/languages/rust/rust_cohesion_properties_listener.hpp"

#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages::cohesion {

using P = generated::RustParser;

void RustCohesionPropertiesListener::enterFunction_declaration(P::Function_declarationContext* ctx) {
  functions_.enterFunction_declaration(ctx);
}

void RustCohesionPropertiesListener::enterContaining_type(P::Containing_typeContext* ctx) {
  functions_.enterContaining_type(ctx);
}

void RustCohesionPropertiesListener::exitContaining_type(P::Containing_typeContext* ctx) {
  functions_.exitContaining_type(ctx);
}

void RustCohesionPropertiesListener::enterStruct_protocol(P::Struct_protocolContext* ctx) {
  if (auto* name = ctx->identifier()) struct_scope_.enterScope(node_text(name));
}

// Tests the same condition as the enter: a struct whose name is missing from the tree opened no
// scope, and leaving one here would close a scope that belongs to an enclosing struct.
void RustCohesionPropertiesListener::exitStruct_protocol(P::Struct_protocolContext* ctx) {
  if (ctx->identifier() != nullptr) struct_scope_.leaveScope();
}

void RustCohesionPropertiesListener::enterEnum_protocol(P::Enum_protocolContext* ctx) {
  if (auto* name = ctx->identifier()) enum_scope_.enterScope(node_text(name));
}

void RustCohesionPropertiesListener::exitEnum_protocol(P::Enum_protocolContext* ctx) {
  if (ctx->identifier() != nullptr) enum_scope_.leaveScope();
}

void RustCohesionPropertiesListener::enterMember_declaration(P::Member_declarationContext* ctx) {
  if (auto* name = ctx->identifier()) {
    fields_.emplace_back(struct_scope_.scopedName(node_text(name)), Field::Origin::instanceMember);
  }
}

void RustCohesionPropertiesListener::enterEnum_variant_declaration(P::Enum_variant_declarationContext* ctx) {
  if (auto* name = ctx->identifier()) {
    fields_.emplace_back(enum_scope_.scopedName(node_text(name)), Field::Origin::instanceMember);
  }
}

// The name is stored without a prefix and without a check for duplicates, so two modules that each
// declare a global LIMIT add two entries named LIMIT.
void RustCohesionPropertiesListener::enterGlobal_variable(P::Global_variableContext* ctx) {
  if (auto* name = ctx->identifier()) fields_.emplace_back(node_text(name), Field::Origin::instanceMember);
}

void RustCohesionPropertiesListener::enterUnit_struct_protocol(P::Unit_struct_protocolContext* ctx) {
  if (auto* name = ctx->identifier()) fields_.emplace_back(node_text(name), Field::Origin::instanceMember);
}

bool RustCohesionPropertiesListener::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleTranslationunit:
    case P::RuleExpression:
    case P::RuleTest_module:
    case P::RuleContaining_test_module_type:
    case P::RuleTop_level_block_statement:
    case P::RuleStruct_expression:
    case P::RuleEnum_expression:
      return true;
    case P::RuleContaining_type:
      enterContaining_type(static_cast<P::Containing_typeContext*>(ctx));
      return true;
    case P::RuleStruct_protocol:
      enterStruct_protocol(static_cast<P::Struct_protocolContext*>(ctx));
      return true;
    case P::RuleEnum_protocol:
      enterEnum_protocol(static_cast<P::Enum_protocolContext*>(ctx));
      return true;
    // False keeps the walk out of the function's subtree, so items declared inside a body add no
    // fields or functions through this switch.
    case P::RuleFunction_declaration:
      enterFunction_declaration(static_cast<P::Function_declarationContext*>(ctx));
      return false;
    case P::RuleMember_declaration:
      enterMember_declaration(static_cast<P::Member_declarationContext*>(ctx));
      return false;
    case P::RuleEnum_variant_declaration:
      enterEnum_variant_declaration(static_cast<P::Enum_variant_declarationContext*>(ctx));
      return false;
    case P::RuleGlobal_variable:
      enterGlobal_variable(static_cast<P::Global_variableContext*>(ctx));
      return false;
    case P::RuleUnit_struct_protocol:
      enterUnit_struct_protocol(static_cast<P::Unit_struct_protocolContext*>(ctx));
      return false;
    // A rule not listed is cut off with all that lies below it. A grammar rule that comes to wrap
    // items needs a case returning true, or those items drop out without an error.
    default:
      return false;
  }
}

void RustCohesionPropertiesListener::exit_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleContaining_type:
      exitContaining_type(static_cast<P::Containing_typeContext*>(ctx));
      break;
    case P::RuleStruct_protocol:
      exitStruct_protocol(static_cast<P::Struct_protocolContext*>(ctx));
      break;
    case P::RuleEnum_protocol:
      exitEnum_protocol(static_cast<P::Enum_protocolContext*>(ctx));
      break;
    default:
      break;
  }
}

}  // namespace hotspots_lumora::languages::cohesion
