#pragma once

// The decisions of one Tcl text: one per `cyclomatic_complexity` node of the decision scan
// ('if', 'elseif', 'switch', 'for', 'foreach', 'while', '&&', '||' at any depth, outside
// comments). The 1 every function has of its own is added by the caller.

#include "TclBaseListener.h"
#include "TclParser.h"

namespace hotspots_lumora::languages {

class TclComplexityCounter : public generated::TclBaseListener {
 public:
  using Parser = generated::TclParser;

  void enterCyclomatic_complexity(Parser::Cyclomatic_complexityContext* /*ctx*/) override { ++count_; }

  int complexityValue() const { return count_; }

  // The walk by rule index: through brace groups; comments and single tokens hold nothing.
  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    switch (ctx->getRuleIndex()) {
      case Parser::RuleCyclomatic_complexity_scope:
      case Parser::RuleCyclomatic_complexity_exprs:
      case Parser::RuleCyclomatic_block_statement:
        return true;
      case Parser::RuleCyclomatic_complexity:
        enterCyclomatic_complexity(static_cast<Parser::Cyclomatic_complexityContext*>(ctx));
        return false;
      default:
        return false;
    }
  }
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  int count_ = 0;
};

}  // namespace hotspots_lumora::languages
