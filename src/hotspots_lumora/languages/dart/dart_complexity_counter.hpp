#pragma once

// The decisions of one Dart text: one per `complexity` node of the `cyclomatic_complexity`
// tree (for, while, continue, catch, throw, rethrow, if, case, '&&', '||'). The 1 every
// function has of its own is added by the caller.

#include "Dart2BaseListener.h"
#include "Dart2Parser.h"

namespace hotspots_lumora::languages {

class Dart2ComplexityCounter : public generated::Dart2BaseListener {
 public:
  using Parser = generated::Dart2Parser;

  void enterComplexity(Parser::ComplexityContext* /*ctx*/) override { ++count_; }

  int complexityValue() const { return count_; }

  // The walk by rule index: the scan is flat, so only the top two levels are entered.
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
