#pragma once

// The decisions of one Elixir text: each branching construct the grammar recognises in a body
// (if in both forms, case, cond, receive, try, for) and each logical operator it reads as one
// (and, &&, or, || in bodies, conditions and guards, the function head's guard included). A
// body written on one line after "do:" is raw tokens, so it counts nothing.

#include "ElixirBaseListener.h"
#include "ElixirParser.h"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

// Rules that hold raw tokens only: nothing below them is a construct or an operator.
inline bool is_elixir_leaf_rule(std::size_t rule) {
  using P = generated::ElixirParser;
  switch (rule) {
    case P::RuleAnything:
    case P::RuleModule_references:
    case P::RuleMulti_line_doc:
    case P::RuleFunction_name:
    case P::RuleFunction_arguments:
    case P::RuleUnit_test_name:
    case P::RuleTest_parameters:
    case P::RuleCall_test_parameters:
    case P::RuleSingle_line:
    case P::RuleCall_body:
    case P::RuleIf_single_line:
    case P::RuleString_sigils:
    case P::RuleHeex_template_sigil:
    case P::RuleMulti_line_string:
    case P::RulePattern_match_clause:
      return true;
    default:
      return false;
  }
}

class ElixirComplexityCounter
    : public DecisionTable<ElixirComplexityCounter, generated::ElixirBaseListener, generated::ElixirParser> {
 public:
  using Walk = RuleSwitch<CountsDecisions<true, Parser::RuleComplexity>,
                          CountsDecisions<false, Parser::RuleLogical_operator>, SkipsWhere<is_elixir_leaf_rule>>;
};

}  // namespace hotspots_lumora::languages
