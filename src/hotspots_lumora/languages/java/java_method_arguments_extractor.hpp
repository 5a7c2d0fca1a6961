#pragma once

// The formal arguments of one Java function, with their type and argument names.

#include <vector>

#include "JavaMicroBaseListener.h"
#include "JavaMicroParser.h"
#include "hotspots_lumora/languages/arguments/argument_description.hpp"

namespace hotspots_lumora::languages::arguments {

class JavaMethodArgumentsExtractor : public generated::JavaMicroBaseListener {
 public:
  using Parser = generated::JavaMicroParser;

  void enterFun_arg(Parser::Fun_argContext* ctx) override;

  const std::vector<ArgumentDescription>& arguments() const { return arguments_; }

  // The walk by rule index: skips bodies and brace blocks, which hold no parameters.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  std::vector<ArgumentDescription> arguments_;
};

}  // namespace hotspots_lumora::languages::arguments
