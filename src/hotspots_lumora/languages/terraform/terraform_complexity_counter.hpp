#pragma once

// The decisions of one Terraform text: one per `complexity` node of the flat
// `cyclomatic_complexity` scan ('for', 'for_each', a splat '[*].', 'if', '?', '&&', '||').
// The 1 every block has of its own is added by the caller.

#include "TerraformBaseListener.h"
#include "TerraformParser.h"

namespace hotspots_lumora::languages {

class TerraformComplexityCounter : public generated::TerraformBaseListener {
 public:
  using Parser = generated::TerraformParser;

  void enterComplexity(Parser::ComplexityContext* /*ctx*/) override { ++count_; }

  int complexityValue() const { return count_; }

  // The walk by rule index: the scan is flat, so only the top two levels are entered.
  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    switch (ctx->getRuleIndex()) {
      case Parser::RuleCyclomatic_complexity:
      case Parser::RuleCyclomatic_complexity_expressions:
        return true;
      case Parser::RuleComplexity:
        enterComplexity(static_cast<Parser::ComplexityContext*>(ctx));
        return false;
      default:
        return false;
    }
  }
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  int count_ = 0;
};

}  // namespace hotspots_lumora::languages
