#pragma once

// The functions and fields of a Rust file, for its cohesion. Functions come from a function
// listener of its own, fed the function and module, trait and impl callbacks only (so
// functions of a test module carry neither the test marker nor the module's name). Fields
// are struct members qualified by their struct (Point.x), enum variants qualified by their
// enum (Color.Red), unit structs and global variables by their own names.

#include <vector>

#include "RustBaseListener.h"
#include "RustParser.h"
#include "hotspots_lumora/languages/cohesion/field.hpp"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"
#include "hotspots_lumora/languages/rust/rust_function_listener.hpp"
#include "hotspots_lumora/languages/front_end/scope_contexter.hpp"

namespace hotspots_lumora::languages::cohesion {

class RustCohesionPropertiesListener : public generated::RustBaseListener {
 public:
  using Parser = generated::RustParser;

  void enterFunction_declaration(Parser::Function_declarationContext* ctx) override;
  void enterContaining_type(Parser::Containing_typeContext* ctx) override;
  void exitContaining_type(Parser::Containing_typeContext* ctx) override;
  void enterStruct_protocol(Parser::Struct_protocolContext* ctx) override;
  void exitStruct_protocol(Parser::Struct_protocolContext* ctx) override;
  void enterEnum_protocol(Parser::Enum_protocolContext* ctx) override;
  void exitEnum_protocol(Parser::Enum_protocolContext* ctx) override;
  void enterMember_declaration(Parser::Member_declarationContext* ctx) override;
  void enterEnum_variant_declaration(Parser::Enum_variant_declarationContext* ctx) override;
  void enterGlobal_variable(Parser::Global_variableContext* ctx) override;
  void enterUnit_struct_protocol(Parser::Unit_struct_protocolContext* ctx) override;

  std::vector<Field>& getFields() { return fields_; }
  std::vector<FunctionDefinition>& getFunctions() { return functions_.getFunctions(); }

  // The walk by rule index: descends through items and the bodies that hold items.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* ctx);

 private:
  std::vector<Field> fields_;
  RustFunctionListener functions_;
  ScopeContexter struct_scope_{"."};
  ScopeContexter enum_scope_{"."};
};

}  // namespace hotspots_lumora::languages::cohesion
