#pragma once

// The functions and fields of the top-level classes of a Java file, for its cohesion.
// Constructors are left out; getters and setters of at most three lines count as fields.

#include <string>
#include <string_view>
#include <vector>

#include "JavaCohesionBaseListener.h"
#include "JavaCohesionParser.h"
#include "hotspots_lumora/languages/cohesion/field.hpp"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"

namespace hotspots_lumora::languages::cohesion {

// Whether a method of these lines is a short getter or setter, counted as a field.
bool read_as_field(std::string_view name, int start_line, int end_line);

class JavaCohesionPropertiesListener : public generated::JavaCohesionBaseListener {
 public:
  using Parser = generated::JavaCohesionParser;

  void enterClass_declaration(Parser::Class_declarationContext* ctx) override;
  void enterFunction_declaration(Parser::Function_declarationContext* ctx) override;
  void enterVariable_field(Parser::Variable_fieldContext* ctx) override;

  std::vector<Field>& getFields() { return fields_; }
  std::vector<FunctionDefinition>& getFunctions() { return functions_; }
  // The brace blocks among the members (a nested class's body, an initialiser), read as a
  // whole: an edit inside one is read again alone (languages::Reading::blocks).
  std::vector<FunctionDefinition>& getBlocks() { return blocks_; }

  // The walk by rule index: descends only where classes and their members can stand.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  std::string current_class_;
  std::vector<Field> fields_;
  std::vector<FunctionDefinition> functions_;
  std::vector<FunctionDefinition> blocks_;
};

}  // namespace hotspots_lumora::languages::cohesion
