#pragma once

// The nesting of Tcl code, from the `complexity_scope` tree: every `complexity_inducing_expr`
// (if and elseif, else, switch, for, foreach, while, each with its braced body) is a construct
// entered and left; every `logical_operators` node (a '&&' or '||' of a braced condition) a
// counted operator. An elseif or else is a construct beside its if, at the same depth.

#include "TclBaseListener.h"
#include "TclParser.h"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

class TclNestedComplexityCounter
    : public NestingTable<TclNestedComplexityCounter, generated::TclBaseListener, generated::TclParser> {
 public:
  // The walk goes through constructs, their conditions, foreach parts and bodies; single
  // tokens hold nothing.
  using Walk =
      RuleSwitch<Nests<Parser::RuleComplexity_inducing_expr>, CountsOperators<Parser::RuleLogical_operators>,
                 EntersOnly<Parser::RuleComplexity_scope, Parser::RuleComplexity_exprs, Parser::RuleIf_statement,
                            Parser::RuleElse_statement, Parser::RuleSwitch_statement, Parser::RuleFor_loop,
                            Parser::RuleFor_loop_spec, Parser::RuleForeach_loop, Parser::RuleForeach_var_name,
                            Parser::RuleForeach_expression_scope, Parser::RuleList_seq, Parser::RuleWhile_loop,
                            Parser::RuleConditional_expr, Parser::RuleConditional_expr_part,
                            Parser::RuleMulti_line_conditional_expression, Parser::RuleComplexity_block_statement>>;
};

}  // namespace hotspots_lumora::languages
