#pragma once

// The function scan of Terraform files: every top-level block is one function, named by its
// type and its string labels ("resource - \"a\":\"b\"", "locals"), with the body text of its
// braces. Nested braces belong to the enclosing block.

#include <vector>

#include "TerraformBaseListener.h"
#include "TerraformParser.h"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"

namespace hotspots_lumora::languages {

class TerraformFunctionListener : public generated::TerraformBaseListener {
 public:
  using Parser = generated::TerraformParser;

  void enterBlock(Parser::BlockContext* ctx) override;

  std::vector<FunctionDefinition>& getFunctions() { return functions_; }

  // The walk by rule index: blocks stand only at the top level of the file.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  std::vector<FunctionDefinition> functions_;
};

}  // namespace hotspots_lumora::languages
