#pragma once

// The functions and fields of the classes and structs of a C# file, for its cohesion.
// Constructors are left out; a member whose declaration starts with "get" or "set" and spans
// at most three lines counts as a field, as does a property with an accessor block.

#include <string>
#include <vector>

#include "CSharpCohesionBaseListener.h"
#include "CSharpCohesionParser.h"
#include "hotspots_lumora/languages/cohesion/field.hpp"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"

namespace hotspots_lumora::languages::cohesion {

class CSharpCohesionPropertiesListener : public generated::CSharpCohesionBaseListener {
 public:
  using Parser = generated::CSharpCohesionParser;

  void enterClass_declaration(Parser::Class_declarationContext* ctx) override;
  void enterFunction_declaration(Parser::Function_declarationContext* ctx) override;
  void enterProperty_accessor(Parser::Property_accessorContext* ctx) override;
  void enterVariable_field(Parser::Variable_fieldContext* ctx) override;

  std::vector<Field>& getFields() { return fields_; }
  std::vector<FunctionDefinition>& getFunctions() { return functions_; }

  // The walk by rule index: descends only where classes and their members can stand.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  std::string current_class_;
  std::vector<Field> fields_;
  std::vector<FunctionDefinition> functions_;
};

}  // namespace hotspots_lumora::languages::cohesion
