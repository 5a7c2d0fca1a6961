#pragma once

// The nesting of one reading of a C or C++ function body (CStyleNestedComplexity): the
// constructs of the #if-side reading (`pre_proc_if_complexity`) or of the #else-side one
// (`pre_proc_else_complexity`) are the blocks, `conditional_operator` the logical operators of
// their conditions. It also notes whether the reading skipped an #else or #elif branch, which
// tells the caller that the other reading has code of its own.

#include <vector>

#include "CStyleNestedComplexityBaseListener.h"
#include "CStyleNestedComplexityParser.h"
#include "hotspots_lumora/languages/nestedcomplexity/nested_logic_recorder.hpp"

namespace hotspots_lumora::languages {

class CStyleNestedComplexityCounter : public generated::CStyleNestedComplexityBaseListener, public nestedcomplexity::RecordedNesting {
 public:
  using Parser = generated::CStyleNestedComplexityParser;

  void enterPre_proc_if_complexity(Parser::Pre_proc_if_complexityContext* ctx) override {
    recorder_.enterNesting(ctx->getStart(), ctx->getStop());
  }
  void exitPre_proc_if_complexity(Parser::Pre_proc_if_complexityContext* /*ctx*/) override { recorder_.exitNesting(); }
  void enterPre_proc_else_complexity(Parser::Pre_proc_else_complexityContext* ctx) override {
    recorder_.enterNesting(ctx->getStart(), ctx->getStop());
  }
  void exitPre_proc_else_complexity(Parser::Pre_proc_else_complexityContext* /*ctx*/) override {
    recorder_.exitNesting();
  }
  void enterConditional_operator(Parser::Conditional_operatorContext* ctx) override {
    recorder_.countConditionalOperator(ctx->getStop());
  }
  void enterSkip_pre_proc_else_block(Parser::Skip_pre_proc_else_blockContext* /*ctx*/) override {
    pre_proc_else_block_seen_ = true;
  }

  // A do loop's condition comes after its body, whose constructs' exits leave no construct
  // line behind: its operators are a conditional from the do's line all the same.
  void enterSome_condition(Parser::Some_conditionContext* ctx) override {
    auto* loop = dynamic_cast<antlr4::ParserRuleContext*>(ctx->parent);
    if (loop != nullptr && (loop->getRuleIndex() == Parser::RulePre_proc_if_do_while_loop ||
                            loop->getRuleIndex() == Parser::RulePre_proc_else_do_while_loop)) {
      recorder_.startFurtherCondition(loop->getStart());
    }
  }

  bool hasPreProcElseBlock() const { return pre_proc_else_block_seen_; }

  // The walk by rule index: skipped branches, single tokens, plain statements and the token
  // runs of for heads hold no construct and no counted operator, so they are not entered.
  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    switch (ctx->getRuleIndex()) {
      case Parser::RulePre_proc_if_complexity:
        enterPre_proc_if_complexity(static_cast<Parser::Pre_proc_if_complexityContext*>(ctx));
        return true;
      case Parser::RulePre_proc_else_complexity:
        enterPre_proc_else_complexity(static_cast<Parser::Pre_proc_else_complexityContext*>(ctx));
        return true;
      case Parser::RuleConditional_operator:
        enterConditional_operator(static_cast<Parser::Conditional_operatorContext*>(ctx));
        return false;
      case Parser::RuleSkip_pre_proc_else_block:
        enterSkip_pre_proc_else_block(static_cast<Parser::Skip_pre_proc_else_blockContext*>(ctx));
        return false;
      case Parser::RuleSome_condition:
        enterSome_condition(static_cast<Parser::Some_conditionContext*>(ctx));
        return true;
      case Parser::RuleSkip_pre_proc_if_block:
      case Parser::RulePre_proc_if_block_anything:
      case Parser::RulePre_proc_else_block_anything:
      case Parser::RulePlain_line_content:
      case Parser::RuleFor_range_part:
      case Parser::RuleFor_range_with_initializer_data_part:
      case Parser::RuleFor_range_with_initializer_variable:
      case Parser::RuleFor_loop_part:
        return false;
      default:
        return true;
    }
  }
  void exit_rule(antlr4::ParserRuleContext* ctx) {
    switch (ctx->getRuleIndex()) {
      case Parser::RulePre_proc_if_complexity:
        exitPre_proc_if_complexity(static_cast<Parser::Pre_proc_if_complexityContext*>(ctx));
        break;
      case Parser::RulePre_proc_else_complexity:
        exitPre_proc_else_complexity(static_cast<Parser::Pre_proc_else_complexityContext*>(ctx));
        break;
      default:
        break;
    }
  }

 private:
  bool pre_proc_else_block_seen_ = false;
};

}  // namespace hotspots_lumora::languages
