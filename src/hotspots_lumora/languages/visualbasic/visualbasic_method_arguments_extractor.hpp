#pragma once

// The parameters of Visual Basic members: each parameter written with As (in Sub, Function
// and Operator lists, Set parts and typed lambda parameters) stands as its type's text in
// lower case ("list(ofstring)", "system.string"); modifiers, the name and a default are not
// read, and a lambda parameter given by name alone counts nothing. A member's parameter
// written without As is an Object ("object").

#include <string>
#include <vector>

#include "VisualBasicBaseListener.h"
#include "VisualBasicParser.h"
#include "hotspots_lumora/languages/arguments/argument_description.hpp"

namespace hotspots_lumora::languages::arguments {

class VisualBasicMethodArgumentsExtractor : public generated::VisualBasicBaseListener {
 public:
  using Parser = generated::VisualBasicParser;

  void enterFunction_parameter(Parser::Function_parameterContext* ctx) override;

  const std::vector<ArgumentDescription>& arguments() const { return arguments_; }

  // The walk by rule index: single tokens, names and lambda expressions hold no parameter.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext*) {}

 private:
  std::vector<ArgumentDescription> arguments_;
};

}  // namespace hotspots_lumora::languages::arguments
