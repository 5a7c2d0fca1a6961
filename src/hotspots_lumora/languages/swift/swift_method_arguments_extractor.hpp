#pragma once

// The formal arguments of one Swift function or initialiser, by their type names: the words of
// a named type (a plain, optional, array, dictionary, generic or qualified one), "Unknown" for
// a function, tuple or parenthesised type.

#include <vector>

#include "SwiftMethodArgumentsBaseListener.h"
#include "SwiftMethodArgumentsParser.h"
#include "hotspots_lumora/languages/arguments/argument_description.hpp"

namespace hotspots_lumora::languages::arguments {

class SwiftMethodArgumentsExtractor : public generated::SwiftMethodArgumentsBaseListener {
 public:
  using Parser = generated::SwiftMethodArgumentsParser;

  // Only the first declaration of the text is the function's: a later one stands in its body
  // or is another function sharing its lines.
  void enterFunction_declaration(Parser::Function_declarationContext* ctx) override;
  void exitFunction_declaration(Parser::Function_declarationContext* ctx) override;
  void enterFunction_parameter(Parser::Function_parameterContext* ctx) override;

  const std::vector<ArgumentDescription>& arguments() const { return arguments_; }

  // The walk by rule index: only the parameter list holds parameters; a parameter's type
  // holds no further parameter (the types of a function type are not parameters).
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* ctx);

 private:
  std::vector<ArgumentDescription> arguments_;
  int declarations_ = 0;
  bool in_first_declaration_ = false;
};

}  // namespace hotspots_lumora::languages::arguments
