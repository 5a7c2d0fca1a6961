#pragma once

// The nesting of Tcl code, from the `complexity_scope` tree: every `complexity_inducing_expr`
// (if and elseif, else, switch, for, foreach, while, each with its braced body) is a construct
// entered and left; every `logical_operators` node (a '&&' or '||' of a braced condition) a
// counted operator. An elseif or else is a construct beside its if, at the same depth.

#include <vector>

#include "TclBaseListener.h"
#include "TclParser.h"
#include "hotspots_lumora/languages/nestedcomplexity/nested_logic_recorder.hpp"

namespace hotspots_lumora::languages {

class TclNestedComplexityCounter : public generated::TclBaseListener, public nestedcomplexity::RecordedNesting {
 public:
  using Parser = generated::TclParser;

  void enterComplexity_inducing_expr(Parser::Complexity_inducing_exprContext* ctx) override {
    recorder_.enterNesting(ctx->getStart(), ctx->getStop());
  }
  void exitComplexity_inducing_expr(Parser::Complexity_inducing_exprContext* /*ctx*/) override {
    recorder_.exitNesting();
  }
  void enterLogical_operators(Parser::Logical_operatorsContext* ctx) override {
    recorder_.countConditionalOperator(ctx->getStop());
  }

  // The walk by rule index: through constructs, their conditions, foreach parts and bodies;
  // single tokens hold nothing.
  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    switch (ctx->getRuleIndex()) {
      case Parser::RuleComplexity_inducing_expr:
        enterComplexity_inducing_expr(static_cast<Parser::Complexity_inducing_exprContext*>(ctx));
        return true;
      case Parser::RuleLogical_operators:
        enterLogical_operators(static_cast<Parser::Logical_operatorsContext*>(ctx));
        return false;
      case Parser::RuleComplexity_scope:
      case Parser::RuleComplexity_exprs:
      case Parser::RuleIf_statement:
      case Parser::RuleElse_statement:
      case Parser::RuleSwitch_statement:
      case Parser::RuleFor_loop:
      case Parser::RuleFor_loop_spec:
      case Parser::RuleForeach_loop:
      case Parser::RuleForeach_var_name:
      case Parser::RuleForeach_expression_scope:
      case Parser::RuleList_seq:
      case Parser::RuleWhile_loop:
      case Parser::RuleConditional_expr:
      case Parser::RuleConditional_expr_part:
      case Parser::RuleMulti_line_conditional_expression:
      case Parser::RuleComplexity_block_statement:
        return true;
      default:
        return false;
    }
  }
  void exit_rule(antlr4::ParserRuleContext* ctx) {
    if (ctx->getRuleIndex() == Parser::RuleComplexity_inducing_expr) {
      exitComplexity_inducing_expr(static_cast<Parser::Complexity_inducing_exprContext*>(ctx));
    }
  }

};

}  // namespace hotspots_lumora::languages
