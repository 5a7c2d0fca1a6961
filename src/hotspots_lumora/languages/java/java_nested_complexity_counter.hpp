#pragma once

// The nesting of one Java method: every `complexity` node of the JavaNestedComplexity tree
// is a construct entered and left, every `conditional_operator` node a logical operator of a
// condition; the recorder keeps depth, blocks and conditionals.

#include "JavaNestedComplexityBaseListener.h"
#include "JavaNestedComplexityParser.h"
#include "hotspots_lumora/languages/nestedcomplexity/nested_logic_recorder.hpp"

namespace hotspots_lumora::languages {

class JavaNestedComplexityCounter : public generated::JavaNestedComplexityBaseListener {
 public:
  using Parser = generated::JavaNestedComplexityParser;

  void enterComplexity(Parser::ComplexityContext* ctx) override {
    recorder_.enterNesting(ctx->getStart(), ctx->getStop());
  }
  void exitComplexity(Parser::ComplexityContext* /*ctx*/) override { recorder_.exitNesting(); }
  void enterConditional_operator(Parser::Conditional_operatorContext* ctx) override {
    recorder_.countConditionalOperator(ctx->getStop());
  }

  int complexityValue() const { return recorder_.complexityValue(); }
  const std::vector<nestedcomplexity::ComplexityBlock>& shapes() const { return recorder_.shapes(); }
  const std::vector<nestedcomplexity::ComplexConditionalExpression>& complexConditionals() const {
    return recorder_.complexConditionals();
  }

  // The walk by rule index: single tokens, plain statements and the first two parts of a
  // for head hold neither constructs nor counted operators, so they are not entered.
  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    switch (ctx->getRuleIndex()) {
      case Parser::RuleComplexity:
        enterComplexity(static_cast<Parser::ComplexityContext*>(ctx));
        return true;
      case Parser::RuleConditional_operator:
        enterConditional_operator(static_cast<Parser::Conditional_operatorContext*>(ctx));
        return false;
      case Parser::RuleAnything:
      case Parser::RulePlain_line:
      case Parser::RuleFor_loop_part:
      case Parser::RuleEnhanced_for_loop_part:
        return false;
      default:
        return true;
    }
  }
  void exit_rule(antlr4::ParserRuleContext* ctx) {
    if (ctx->getRuleIndex() == Parser::RuleComplexity) exitComplexity(static_cast<Parser::ComplexityContext*>(ctx));
  }

 private:
  nestedcomplexity::NestedLogicRecorder recorder_;
};

}  // namespace hotspots_lumora::languages
