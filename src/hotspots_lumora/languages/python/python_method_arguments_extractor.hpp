#pragma once

// The parameters of one Python function, by name and without the receiver ("self", "cls"):
// Python parameters carry no type the measure reads, so each name stands as its type. Lambda
// parameters and those of functions defined inside the function are not read.

#include <vector>

#include "Python3BaseListener.h"
#include "Python3Parser.h"
#include "hotspots_lumora/languages/python/python3_rules.hpp"
#include "hotspots_lumora/languages/arguments/argument_description.hpp"

namespace hotspots_lumora::languages::arguments {

class PythonMethodArgumentsExtractor : public generated::Python3BaseListener {
 public:
  using Parser = generated::Python3Parser;

  const std::vector<ArgumentDescription>& arguments() const { return arguments_; }

  // The walk by rule index: only function definitions, their parameter lists and the
  // statements that can hold further definitions are entered.
  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    switch (ctx->getRuleIndex()) {
      case Parser::RuleFuncdef:
        ++depth_;
        return true;
      case Parser::RuleTfpdef:
        if (depth_ < 2) {
          if (auto* name = static_cast<Parser::TfpdefContext*>(ctx)->NAME(); name != nullptr) {
            std::string text = name->getText();
            if (text != "self" && text != "cls") arguments_.emplace_back(std::move(text));
          }
        }
        return false;
      case Parser::RuleParameters:
        return true;
      default:
        return !python::holds_no_definition(ctx->getRuleIndex());
    }
  }
  void exit_rule(antlr4::ParserRuleContext* ctx) {
    if (ctx->getRuleIndex() == Parser::RuleFuncdef) --depth_;
  }

 private:
  std::vector<ArgumentDescription> arguments_;
  int depth_ = 0;
};

}  // namespace hotspots_lumora::languages::arguments
