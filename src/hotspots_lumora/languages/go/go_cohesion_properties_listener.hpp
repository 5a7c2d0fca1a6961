#pragma once

// The functions and fields of a Go file, for its cohesion: every top-level function and
// method declaration (as the function scan records it), and as fields the names of the
// package-level declarations the Go grammar reads (var names, names of a var group assigned
// with '=', top-level short declarations, constants with a one-word type). Names declared
// inside bodies are no fields.

#include <vector>

#include "GoBaseListener.h"
#include "GoParser.h"
#include "hotspots_lumora/languages/cohesion/field.hpp"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"

namespace hotspots_lumora::languages::cohesion {

class GoCohesionPropertiesListener : public generated::GoBaseListener {
 public:
  using Parser = generated::GoParser;

  void enterFunction_declaration(Parser::Function_declarationContext* ctx) override;
  void enterVariable_name(Parser::Variable_nameContext* ctx) override;

  std::vector<Field>& getFields() { return fields_; }
  std::vector<FunctionDefinition>& getFunctions() { return functions_; }

  // The walk by rule index: descends only through top-level declarations.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  std::vector<Field> fields_;
  std::vector<FunctionDefinition> functions_;
};

}  // namespace hotspots_lumora::languages::cohesion
