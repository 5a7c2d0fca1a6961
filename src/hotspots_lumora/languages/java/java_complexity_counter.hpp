#pragma once

// The decisions of one Java (or Groovy) text: one per `complexity` node of the
// JavaComplexity tree. The 1 every function has of its own is added by the caller.

#include "JavaComplexityBaseListener.h"
#include "JavaComplexityParser.h"

namespace hotspots_lumora::languages {

class JavaComplexityCounter : public generated::JavaComplexityBaseListener {
 public:
  using Parser = generated::JavaComplexityParser;

  void enterComplexity(Parser::ComplexityContext* /*ctx*/) override { ++count_; }

  int complexityValue() const { return count_; }

  // The walk by rule index: a decision holds no further decision, and `anything` is one
  // token, so only the top two levels are entered.
  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    switch (ctx->getRuleIndex()) {
      case Parser::RuleMethod:
      case Parser::RuleExpression:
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
