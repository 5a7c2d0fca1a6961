#pragma once

// The formal arguments of PHP functions, by their declared types as written ("int",
// "?string", "int|string", "\App\Model"), "dynamic" for a parameter without a type.
// Attributes, modifiers, by-reference marks and default values are not read.

#include <vector>

#include "PHPBaseListener.h"
#include "PHPParser.h"
#include "hotspots_lumora/languages/arguments/argument_description.hpp"

namespace hotspots_lumora::languages::arguments {

class PHPMethodArgumentsExtractor : public generated::PHPBaseListener {
 public:
  using Parser = generated::PHPParser;

  void enterFunction_param(Parser::Function_paramContext* ctx) override;

  const std::vector<ArgumentDescription>& arguments() const { return arguments_; }

  // The walk by rule index: bodies, blocks, names and single tokens hold no parameters.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  std::vector<ArgumentDescription> arguments_;
};

}  // namespace hotspots_lumora::languages::arguments
