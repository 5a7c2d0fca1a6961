#pragma once

// The counters walked over the full Python grammar's trees: the grammar's own reading of
// complexity and nesting, which the token scans (python_token_scan.hpp) stand in front of.

#include <vector>

#include "Python3BaseListener.h"
#include "Python3Parser.h"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nested_logic_recorder.hpp"
#include "hotspots_lumora/languages/python/python3_rules.hpp"

namespace hotspots_lumora::languages {

// The cyclomatic complexity of Python code: one decision for each if, elif and else branch of
// an if statement, each while and for loop, except clause and raise statement, each 'for'
// clause of a comprehension and each 'or' and 'and'. Conditional expressions, comprehension
// filters, try, finally, with, match and the else of loops and try count nothing.
class PythonComplexityCounter
    : public DecisionTable<PythonComplexityCounter, generated::Python3BaseListener, generated::Python3Parser> {
 public:
  // Every node is entered, the counted ones add one.
  using Walk = RuleSwitch<CountsDecisions<true, Parser::RuleIf_stmt_main_branch, Parser::RuleIf_stmt_elif_branch,
                                          Parser::RuleIf_stmt_else_branch, Parser::RuleWhile_stmt, Parser::RuleFor_stmt,
                                          Parser::RuleExcept_clause, Parser::RuleRaise_stmt, Parser::RuleComp_for,
                                          Parser::RuleOr_condition_part, Parser::RuleAnd_condition_part>,
                          SkipsWhere<python::holds_no_decision>>;
};

namespace nestedcomplexity {

// The nesting of one Python function body: if, elif and else branches, for and while loops,
// except clauses and the conditional expressions that stand in expression statements open a
// block each; every 'and' and 'or' inside the condition of an if, elif, while or such a
// conditional expression is a branch of that condition.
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

}  // namespace nestedcomplexity

}  // namespace hotspots_lumora::languages
