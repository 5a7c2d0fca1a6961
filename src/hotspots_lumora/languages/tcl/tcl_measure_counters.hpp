#pragma once

// The counters walked over the Tcl grammar's trees.

#include "TclBaseListener.h"
#include "TclParser.h"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

// The decisions of one Tcl text: one per `cyclomatic_complexity` node of the decision scan
// ('if', 'elseif', 'switch', 'for', 'foreach', 'while', '&&', '||' at any depth, outside
// comments). The 1 every function has of its own is added by the caller.
class TclComplexityCounter
    : public FlatDecisionCounter<
          generated::TclBaseListener, generated::TclParser, generated::TclParser::RuleCyclomatic_complexity,
          generated::TclParser::RuleCyclomatic_complexity_scope, generated::TclParser::RuleCyclomatic_complexity_exprs,
          generated::TclParser::RuleCyclomatic_block_statement> {};

// The nesting of Tcl code, from the `complexity_scope` tree: every `complexity_inducing_expr`
// (if and elseif, else, switch, for, foreach, while, each with its braced body) is a construct
// entered and left; every `logical_operators` node (a '&&' or '||' of a braced condition) a
// counted operator. An elseif or else is a construct beside its if, at the same depth.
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
