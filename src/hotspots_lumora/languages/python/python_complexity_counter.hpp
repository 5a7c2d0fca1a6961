#pragma once

// The cyclomatic complexity of Python code: one decision for each if, elif and else branch of
// an if statement, each while and for loop, except clause and raise statement, each 'for'
// clause of a comprehension and each 'or' and 'and'. Conditional expressions, comprehension
// filters, try, finally, with, match and the else of loops and try count nothing.

#include "Python3BaseListener.h"
#include "Python3Parser.h"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"
#include "hotspots_lumora/languages/python/python3_rules.hpp"

namespace hotspots_lumora::languages {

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

}  // namespace hotspots_lumora::languages
