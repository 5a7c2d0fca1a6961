#pragma once

// The function scan of Terraform files: every top-level block is one function, named by its
// type and its string labels ("resource - \"a\":\"b\"", "locals"), with the body text of its
// braces. Nested braces belong to the enclosing block.

#include "TerraformBaseListener.h"
#include "TerraformParser.h"
#include "hotspots_lumora/languages/front_end/function_listener.hpp"

namespace hotspots_lumora::languages {

class TerraformFunctionListener
    : public FunctionListener<TerraformFunctionListener, generated::TerraformBaseListener, generated::TerraformParser> {
  void read(Parser::BlockContext* ctx);

 public:
  // Blocks stand only at the top level of the file.
  using Walk = RuleSwitch<OnEnter<Parser::RuleBlock, &TerraformFunctionListener::read>,
                          EntersOnly<Parser::RuleTranslationunit, Parser::RuleExpression>>;
};

}  // namespace hotspots_lumora::languages
