#pragma once

// The decisions of one BrightScript text: one per `complexity` node of the
// `cyclomatic_complexity` tree (FOR, WHILE, GOTO, CATCH, IF, ELSEIF, AND, OR and the ternary
// '?'). The FOR, WHILE or IF of END FOR, END WHILE and END IF belongs to the closer and counts
// nothing. The 1 every function has of its own is added by the caller.

#include "BrightScriptBaseListener.h"
#include "BrightScriptParser.h"

namespace hotspots_lumora::languages {

class BrightScriptComplexityCounter : public generated::BrightScriptBaseListener {
 public:
  using Parser = generated::BrightScriptParser;

  void enterComplexity(Parser::ComplexityContext* /*ctx*/) override { ++count_; }

  int complexityValue() const { return count_; }

  // The walk by rule index: the tree is flat, so only the top two levels are entered.
  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    switch (ctx->getRuleIndex()) {
      case Parser::RuleCyclomatic_complexity:
      case Parser::RuleCyclomatic_complexity_expression:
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
