#pragma once

// The nesting of one Ruby text. Blocks go to a nesting recorder as in every other language;
// conditions have rules of their own in this grammar, so each condition gets a conditional
// of its own (starting at the condition's first line) in a second recorder that alone
// supplies the complex conditionals.

#include <vector>

#include "RubyNestedComplexityBaseListener.h"
#include "RubyNestedComplexityParser.h"
#include "hotspots_lumora/languages/nestedcomplexity/nested_logic_recorder.hpp"

namespace hotspots_lumora::languages::nestedcomplexity {

class RubyNestedComplexityCounter : public generated::RubyNestedComplexityBaseListener {
 public:
  using Parser = generated::RubyNestedComplexityParser;

  int complexityValue() const { return recorder_.complexityValue(); }
  const std::vector<ComplexityBlock>& shapes() const { return recorder_.shapes(); }
  const std::vector<ComplexConditionalExpression>& complexConditionals() const {
    return condition_recorder_.complexConditionals();
  }

  // The walk by rule index.
  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    switch (ctx->getRuleIndex()) {
      case Parser::RuleComplexity_block:
      case Parser::RuleOpening_block:
      case Parser::RuleSingle_line_complexity_block:
        recorder_.enterNesting(ctx->getStart(), ctx->getStop());
        return true;
      case Parser::RuleLeading_condition:
      case Parser::RuleTerminating_condition:
      case Parser::RuleSingle_line_condition:
        condition_recorder_.startConditional(static_cast<int>(ctx->getStart()->getLine()));
        return true;
      case Parser::RuleConditional_operator:
        condition_recorder_.countOperator(static_cast<int>(ctx->getStop()->getLine()));
        return false;
      case Parser::RuleAnything:
      case Parser::RuleCrlf:
      case Parser::RuleBdd_context_name:
      case Parser::RuleBdd_test_name:
        return false;
      default:
        return true;
    }
  }
  void exit_rule(antlr4::ParserRuleContext* ctx) {
    switch (ctx->getRuleIndex()) {
      case Parser::RuleComplexity_block:
      case Parser::RuleOpening_block:
      case Parser::RuleSingle_line_complexity_block:
        recorder_.exitNesting();
        break;
      case Parser::RuleLeading_condition:
      case Parser::RuleTerminating_condition:
      case Parser::RuleSingle_line_condition:
        condition_recorder_.endConditional();
        break;
      default:
        break;
    }
  }

 private:
  NestedLogicRecorder recorder_;
  ComplexConditionalRecorder condition_recorder_;
};

}  // namespace hotspots_lumora::languages::nestedcomplexity
