#pragma once

// The functions and fields of a Rust file, for its cohesion. Functions come from a function
// listener of its own, fed the function and module, trait and impl callbacks only (so
// functions of a test module carry neither the test marker nor the module's name). Fields
// are struct members qualified by their struct (Point.x), enum variants qualified by their
// enum (Color.Red), unit structs and global variables by their own names.

#include "RustBaseListener.h"
#include "RustParser.h"
#include "hotspots_lumora/languages/cohesion/cohesion_listener.hpp"
#include "hotspots_lumora/languages/rust/rust_function_listener.hpp"

namespace hotspots_lumora::languages::cohesion {

class RustCohesionPropertiesListener
    : public CohesionListener<RustCohesionPropertiesListener, generated::RustBaseListener, generated::RustParser,
                              RustFunctionListener> {
  void read_function(Parser::Function_declarationContext* ctx) { functions_.read(ctx); }
  void enter_type(Parser::Containing_typeContext* ctx) { functions_.enter_type(ctx); }
  void exit_type(Parser::Containing_typeContext* ctx) { functions_.exit_type(ctx); }
  void read_member(Parser::Member_declarationContext* ctx) {
    if (auto* name = ctx->identifier()) add_field(struct_scope_.scopedName(node_text(name)));
  }
  void read_variant(Parser::Enum_variant_declarationContext* ctx) {
    if (auto* name = ctx->identifier()) add_field(enum_scope_.scopedName(node_text(name)));
  }

  ScopeContexter struct_scope_{"."};
  ScopeContexter enum_scope_{"."};

  using Self = RustCohesionPropertiesListener;

 public:
  // The walk descends through items and the bodies that hold items.
  using Walk = RuleSwitch<
      Around<Parser::RuleContaining_type, &Self::enter_type, &Self::exit_type>,
      NamedScope<Parser::RuleStruct_protocol, &Parser::Struct_protocolContext::identifier, &Self::struct_scope_>,
      NamedScope<Parser::RuleEnum_protocol, &Parser::Enum_protocolContext::identifier, &Self::enum_scope_>,
      OnEnter<Parser::RuleFunction_declaration, &Self::read_function>,
      OnEnter<Parser::RuleMember_declaration, &Self::read_member>,
      OnEnter<Parser::RuleEnum_variant_declaration, &Self::read_variant>,
      FieldNamedBy<Parser::RuleGlobal_variable, &Parser::Global_variableContext::identifier>,
      FieldNamedBy<Parser::RuleUnit_struct_protocol, &Parser::Unit_struct_protocolContext::identifier>,
      EntersOnly<Parser::RuleTranslationunit, Parser::RuleExpression, Parser::RuleTest_module,
                 Parser::RuleContaining_test_module_type, Parser::RuleTop_level_block_statement,
                 Parser::RuleStruct_expression, Parser::RuleEnum_expression>>;
};

}  // namespace hotspots_lumora::languages::cohesion
