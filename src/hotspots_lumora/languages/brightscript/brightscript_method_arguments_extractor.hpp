#pragma once

// The parameters of BrightScript functions, by type: a parameter written with As stands as its
// type's word characters as written ("String", "Object"); one without a type, with or without
// a default value, is "dynamic". The parameters of anonymous functions in a function body
// follow the function's own.

#include <vector>

#include "BrightScriptBaseListener.h"
#include "BrightScriptParser.h"
#include "hotspots_lumora/languages/arguments/argument_description.hpp"

namespace hotspots_lumora::languages::arguments {

class BrightScriptMethodArgumentsExtractor : public generated::BrightScriptBaseListener {
 public:
  using Parser = generated::BrightScriptParser;

  void enterFunction_param(Parser::Function_paramContext* ctx) override;

  const std::vector<ArgumentDescription>& arguments() const { return arguments_; }

  // The walk by rule index: a parameter holds no parameter, and single tokens, member
  // accesses and closers hold none either.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  std::vector<ArgumentDescription> arguments_;
};

}  // namespace hotspots_lumora::languages::arguments
