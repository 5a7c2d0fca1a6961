#pragma once

// The cyclomatic complexity of Python code: one decision for each if, elif and else branch of
// an if statement, each while and for loop, except clause and raise statement, each 'for'
// clause of a comprehension and each 'or' and 'and'. Conditional expressions, comprehension
// filters, try, finally, with, match and the else of loops and try count nothing.

#include "Python3BaseListener.h"
#include "Python3Parser.h"
#include "hotspots_lumora/languages/python/python3_rules.hpp"

namespace hotspots_lumora::languages {

class PythonComplexityCounter : public generated::Python3BaseListener {
 public:
  using Parser = generated::Python3Parser;

  int complexityValue() const { return count_; }

  // The walk by rule index: every node is entered, the counted ones add one.
  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    switch (ctx->getRuleIndex()) {
      case Parser::RuleIf_stmt_main_branch:
      case Parser::RuleIf_stmt_elif_branch:
      case Parser::RuleIf_stmt_else_branch:
      case Parser::RuleWhile_stmt:
      case Parser::RuleFor_stmt:
      case Parser::RuleExcept_clause:
      case Parser::RuleRaise_stmt:
      case Parser::RuleComp_for:
      case Parser::RuleOr_condition_part:
      case Parser::RuleAnd_condition_part:
        ++count_;
        return true;
      default:
        return !python::holds_no_decision(ctx->getRuleIndex());
    }
  }
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  int count_ = 0;
};

}  // namespace hotspots_lumora::languages
