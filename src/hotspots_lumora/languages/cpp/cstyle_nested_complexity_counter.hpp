#pragma once

// The nesting of one reading of a C or C++ function body (CStyleNestedComplexity): the
// constructs of the #if-side reading (`pre_proc_if_complexity`) or of the #else-side one
// (`pre_proc_else_complexity`) are the blocks, `conditional_operator` the logical operators of
// their conditions. It also notes whether the reading skipped an #else or #elif branch, which
// tells the caller that the other reading has code of its own.

#include "CStyleNestedComplexityBaseListener.h"
#include "CStyleNestedComplexityParser.h"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

class CStyleNestedComplexityCounter
    : public NestingTable<CStyleNestedComplexityCounter, generated::CStyleNestedComplexityBaseListener,
                          generated::CStyleNestedComplexityParser> {
  void note_else_block(Parser::Skip_pre_proc_else_blockContext* /*ctx*/) { pre_proc_else_block_seen_ = true; }
  // A do loop's condition comes after its body, whose constructs' exits leave no construct
  // line behind: its operators are a conditional from the do's line all the same.
  void enter_condition(Parser::Some_conditionContext* ctx) {
    auto* loop = dynamic_cast<antlr4::ParserRuleContext*>(ctx->parent);
    if (loop != nullptr && (loop->getRuleIndex() == Parser::RulePre_proc_if_do_while_loop ||
                            loop->getRuleIndex() == Parser::RulePre_proc_else_do_while_loop)) {
      recorder_.startFurtherCondition(loop->getStart());
    }
  }

  bool pre_proc_else_block_seen_ = false;

  using Self = CStyleNestedComplexityCounter;

 public:
  bool hasPreProcElseBlock() const { return pre_proc_else_block_seen_; }

  // Skipped branches, single tokens, plain statements and the token runs of for heads hold no
  // construct and no counted operator, so they are not entered.
  using Walk = RuleSwitch<Nests<Parser::RulePre_proc_if_complexity, Parser::RulePre_proc_else_complexity>,
                          CountsOperators<Parser::RuleConditional_operator>,
                          OnEnter<Parser::RuleSkip_pre_proc_else_block, &Self::note_else_block>,
                          OnEnter<Parser::RuleSome_condition, &Self::enter_condition, true>,
                          Skips<Parser::RuleSkip_pre_proc_if_block, Parser::RulePre_proc_if_block_anything,
                                Parser::RulePre_proc_else_block_anything, Parser::RulePlain_line_content,
                                Parser::RuleFor_range_part, Parser::RuleFor_range_with_initializer_data_part,
                                Parser::RuleFor_range_with_initializer_variable, Parser::RuleFor_loop_part>>;
};

}  // namespace hotspots_lumora::languages
