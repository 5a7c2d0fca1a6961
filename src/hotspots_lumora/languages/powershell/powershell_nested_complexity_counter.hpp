#pragma once

// The nesting of PowerShell code: each if, elseif, else, switch, for, foreach, do-while and
// while with its braced body is one level; an elseif or else stands beside its if, not
// inside it. The -and and -or operators of such a statement's condition make its complex
// conditional; operators elsewhere are plain tokens of the nesting view.

#include <vector>

#include "PowerShellBaseListener.h"
#include "PowerShellParser.h"
#include "hotspots_lumora/languages/nestedcomplexity/nested_logic_recorder.hpp"

namespace hotspots_lumora::languages {

class PowerShellNestedComplexityCounter : public generated::PowerShellBaseListener, public nestedcomplexity::RecordedNesting {
 public:
  using Parser = generated::PowerShellParser;

  void enterComplexity_inducing_expr(Parser::Complexity_inducing_exprContext* ctx) override {
    recorder_.enterNesting(ctx->getStart(), ctx->getStop());
  }
  void exitComplexity_inducing_expr(Parser::Complexity_inducing_exprContext* /*ctx*/) override {
    recorder_.exitNesting();
  }
  void enterConditional_operator(Parser::Conditional_operatorContext* ctx) override {
    recorder_.countConditionalOperator(ctx->getStop());
  }

  // The walk by rule index: single tokens hold nothing; every other rule of the view may
  // hold a statement or an operator.
  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    switch (ctx->getRuleIndex()) {
      case Parser::RuleComplexity_inducing_expr:
        enterComplexity_inducing_expr(static_cast<Parser::Complexity_inducing_exprContext*>(ctx));
        return true;
      case Parser::RuleConditional_operator:
        enterConditional_operator(static_cast<Parser::Conditional_operatorContext*>(ctx));
        return false;
      case Parser::RuleAnything:
        return false;
      default:
        return true;
    }
  }
  void exit_rule(antlr4::ParserRuleContext* ctx) {
    if (ctx->getRuleIndex() == Parser::RuleComplexity_inducing_expr) {
      exitComplexity_inducing_expr(static_cast<Parser::Complexity_inducing_exprContext*>(ctx));
    }
  }

};

}  // namespace hotspots_lumora::languages
