#pragma once

// The decisions of one Elixir text: each branching construct the grammar recognises in a body
// (if in both forms, case, cond, receive, try, for) and each logical operator it reads as one
// (and, &&, or, || in bodies, conditions and guards, the function head's guard included). A
// body written on one line after "do:" is raw tokens, so it counts nothing.

#include "ElixirBaseListener.h"
#include "ElixirParser.h"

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

class ElixirComplexityCounter : public generated::ElixirBaseListener {
 public:
  using Parser = generated::ElixirParser;

  void enterComplexity(Parser::ComplexityContext* /*ctx*/) override { ++decisions_; }
  void enterLogical_operator(Parser::Logical_operatorContext* /*ctx*/) override { ++decisions_; }

  int complexityValue() const { return decisions_; }

  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    switch (ctx->getRuleIndex()) {
      case Parser::RuleComplexity:
        enterComplexity(static_cast<Parser::ComplexityContext*>(ctx));
        return true;
      case Parser::RuleLogical_operator:
        enterLogical_operator(static_cast<Parser::Logical_operatorContext*>(ctx));
        return false;
      default:
        return !is_elixir_leaf_rule(ctx->getRuleIndex());
    }
  }
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  int decisions_ = 0;
};

}  // namespace hotspots_lumora::languages
