#pragma once

// The formal arguments of one C# function and of the local functions in its body, each with
// its type name as written (modifiers, nullable marks, array brackets and default values
// left out; generic and tuple types as "generic").

#include <vector>

#include "CSharpMethodArgumentsBaseListener.h"
#include "CSharpMethodArgumentsParser.h"
#include "hotspots_lumora/languages/arguments/argument_description.hpp"

namespace hotspots_lumora::languages::arguments {

class CSharpMethodArgumentsExtractor : public generated::CSharpMethodArgumentsBaseListener {
 public:
  using Parser = generated::CSharpMethodArgumentsParser;

  void enterFun_arg(Parser::Fun_argContext* ctx) override;

  const std::vector<ArgumentDescription>& arguments() const { return arguments_; }

  // The walk by rule index: skips single tokens, names, signatures and the inside of a
  // parameter, none of which holds a parameter list.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  std::vector<ArgumentDescription> arguments_;
};

}  // namespace hotspots_lumora::languages::arguments
