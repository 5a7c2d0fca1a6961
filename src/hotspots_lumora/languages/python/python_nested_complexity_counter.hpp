#pragma once

// The nesting of one Python function body: if, elif and else branches, for and while loops,
// except clauses and the conditional expressions that stand in expression statements open a
// block each; every 'and' and 'or' inside the condition of an if, elif, while or such a
// conditional expression is a branch of that condition.

#include <vector>

#include "Python3BaseListener.h"
#include "Python3Parser.h"
#include "hotspots_lumora/languages/python/python3_rules.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nested_logic_recorder.hpp"

namespace hotspots_lumora::languages::nestedcomplexity {

class PythonNestedComplexityCounter : public generated::Python3BaseListener, public nestedcomplexity::RecordedNesting {
 public:
  using Parser = generated::Python3Parser;

  // The walk by rule index.
  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    const std::size_t rule = ctx->getRuleIndex();
    if (python::opens_nesting_block(rule)) {
      recorder_.enterNesting(ctx->getStart(), ctx->getStop());
    } else if (python::is_test_condition(rule)) {
      // None of the four can hold another: a block-opening conditional expression stands
      // only at statement level.
      in_test_condition_ = true;
    } else if (rule == Parser::RuleAnd_condition_part || rule == Parser::RuleOr_condition_part) {
      if (in_test_condition_) recorder_.countConditionalOperator(ctx->getStop());
    }
    return !python::holds_no_decision(rule);
  }
  void exit_rule(antlr4::ParserRuleContext* ctx) {
    const std::size_t rule = ctx->getRuleIndex();
    if (python::opens_nesting_block(rule)) {
      recorder_.exitNesting();
    } else if (python::is_test_condition(rule)) {
      in_test_condition_ = false;
    }
  }

 private:
  bool in_test_condition_ = false;
};

}  // namespace hotspots_lumora::languages::nestedcomplexity
