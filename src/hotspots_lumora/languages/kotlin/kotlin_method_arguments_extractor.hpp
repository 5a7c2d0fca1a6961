#pragma once

// The formal arguments of Kotlin functions, by their type names: a plain type name without
// its "?", any other type as written. The named parameters of a function type follow the
// parameter that holds them, whether all of its parameters are named or only some.

#include <vector>

#include "KotlinBaseListener.h"
#include "KotlinParser.h"
#include "hotspots_lumora/languages/arguments/argument_description.hpp"

namespace hotspots_lumora::languages::arguments {

class KotlinMethodArgumentsExtractor : public generated::KotlinBaseListener {
 public:
  using Parser = generated::KotlinParser;

  void enterFunction_param(Parser::Function_paramContext* ctx) override;
  void enterFunction_type_param(Parser::Function_type_paramContext* ctx) override;

  const std::vector<ArgumentDescription>& arguments() const { return arguments_; }

  // The walk by rule index: bodies, brace blocks and single tokens hold no parameters.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  void add(Parser::Parameter_typeContext* type);

  std::vector<ArgumentDescription> arguments_;
};

}  // namespace hotspots_lumora::languages::arguments
