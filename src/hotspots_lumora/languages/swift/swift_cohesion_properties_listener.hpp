#pragma once

// The functions and fields of a Swift file, for its cohesion: every function at file level
// and directly in a type body (all types of the file together, no qualification), and every
// 'var' or 'let' name declared directly in a type body. Initialisers are neither.

#include <vector>

#include "SwiftCohesionBaseListener.h"
#include "SwiftCohesionParser.h"
#include "hotspots_lumora/languages/cohesion/field.hpp"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"

namespace hotspots_lumora::languages::cohesion {

class SwiftCohesionPropertiesListener : public generated::SwiftCohesionBaseListener {
 public:
  using Parser = generated::SwiftCohesionParser;

  void enterFunction_declaration(Parser::Function_declarationContext* ctx) override;
  void enterVariable_name(Parser::Variable_nameContext* ctx) override;

  std::vector<Field>& getFields() { return fields_; }
  std::vector<FunctionDefinition>& getFunctions() { return functions_; }

  // The walk by rule index: descends only where declarations and property names can stand.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  std::vector<Field> fields_;
  std::vector<FunctionDefinition> functions_;
};

}  // namespace hotspots_lumora::languages::cohesion
