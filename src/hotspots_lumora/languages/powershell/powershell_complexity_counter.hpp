#pragma once

// The decisions of one PowerShell text: every if, elseif, switch, for, foreach, while, catch,
// -and and -or token, wherever it stands. The operators are matched at the start of a word,
// so -Origin and -Android count as well: the lexer takes a hyphen and the letters or / and
// whatever follows them.

#include "PowerShellBaseListener.h"
#include "PowerShellParser.h"

namespace hotspots_lumora::languages {

class PowerShellComplexityCounter : public generated::PowerShellBaseListener {
 public:
  using Parser = generated::PowerShellParser;

  void enterCyclomatic_complexity(Parser::Cyclomatic_complexityContext* /*ctx*/) override { ++decisions_; }

  int complexityValue() const { return decisions_; }

  // The walk by rule index: a decision is one token, and only blocks hold further ones.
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
  int decisions_ = 0;
};

}  // namespace hotspots_lumora::languages
