#pragma once

// The functions and fields of a Visual Basic file, for its cohesion. Functions: the Sub,
// Function and Operator blocks by their bare names, except New, Finalize, Dispose and
// ToString (compared with case); their body is the scope text without line feeds. Fields:
// a property with Get or Set parts (as a plain accessor), and the names of the Dim lines and
// one-line properties of classes (as instance members).

#include <vector>

#include "VisualBasicBaseListener.h"
#include "VisualBasicParser.h"
#include "hotspots_lumora/languages/cohesion/field.hpp"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"

namespace hotspots_lumora::languages::cohesion {

class VisualBasicCohesionPropertiesListener : public generated::VisualBasicBaseListener {
 public:
  using Parser = generated::VisualBasicParser;

  void enterFunction_declaration(Parser::Function_declarationContext* ctx) override;
  void enterInstance_variable_name(Parser::Instance_variable_nameContext* ctx) override;

  const std::vector<Field>& getFields() const { return fields_; }
  std::vector<FunctionDefinition>& getFunctions() { return functions_; }

  // The walk by rule index: declarations and Dim lines stand only in the file, classes and
  // structures; member bodies hold neither.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext*) {}

 private:
  std::vector<Field> fields_;
  std::vector<FunctionDefinition> functions_;
};

}  // namespace hotspots_lumora::languages::cohesion
