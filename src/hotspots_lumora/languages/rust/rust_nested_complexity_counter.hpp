#pragma once

// The nesting of Rust code, from the `nested_complexity` tree: every `nesting_expression`
// (if and match, for and while, loop, each with its braced body) and every
// `condition_construct` (an if or match inside a condition's parentheses) is a construct
// entered and left, every `conditional_operator` (a '&&' or '||' of such a condition) a
// counted operator. A `match_guard` is a further condition of the match around it, its
// operators a conditional of their own from the guard's line.
// Plain braces are levels the walk passes through, also those inside a condition; `let` and
// `for` patterns hold nothing counted.
// `else` opens nothing, so an `else if` is a construct beside the first.

#include <vector>

#include "RustBaseListener.h"
#include "RustParser.h"
#include "hotspots_lumora/languages/nestedcomplexity/nested_logic_recorder.hpp"

namespace hotspots_lumora::languages {

class RustNestedComplexityCounter : public generated::RustBaseListener, public nestedcomplexity::RecordedNesting {
 public:
  using Parser = generated::RustParser;

  void enterNesting_expression(Parser::Nesting_expressionContext* ctx) override {
    recorder_.enterNesting(ctx->getStart(), ctx->getStop());
  }
  void exitNesting_expression(Parser::Nesting_expressionContext* /*ctx*/) override { recorder_.exitNesting(); }
  void enterCondition_construct(Parser::Condition_constructContext* ctx) override {
    recorder_.enterNesting(ctx->getStart(), ctx->getStop());
  }
  void exitCondition_construct(Parser::Condition_constructContext* /*ctx*/) override { recorder_.exitNesting(); }
  void enterMatch_guard(Parser::Match_guardContext* ctx) override { recorder_.startFurtherCondition(ctx->getStart()); }
  void enterConditional_operator(Parser::Conditional_operatorContext* ctx) override {
    recorder_.countConditionalOperator(ctx->getStop());
  }

  // The walk by rule index: descends through constructs, their conditions and bodies; single
  // tokens and look-alikes hold nothing counted.
  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    switch (ctx->getRuleIndex()) {
      case Parser::RuleNesting_expression:
        enterNesting_expression(static_cast<Parser::Nesting_expressionContext*>(ctx));
        return true;
      case Parser::RuleCondition_construct:
        enterCondition_construct(static_cast<Parser::Condition_constructContext*>(ctx));
        return true;
      case Parser::RuleMatch_guard:
        enterMatch_guard(static_cast<Parser::Match_guardContext*>(ctx));
        return true;
      case Parser::RuleConditional_operator:
        enterConditional_operator(static_cast<Parser::Conditional_operatorContext*>(ctx));
        return false;
      case Parser::RuleNested_complexity:
      case Parser::RuleNested_complexity_expression:
      case Parser::RuleConditional_clause:
      case Parser::RuleIteration_clause:
      case Parser::RuleLoop_clause:
      case Parser::RuleSome_condition:
      case Parser::RuleCondition_part:
      case Parser::RuleCondition_parens:
      case Parser::RuleMulti_line_conditional_expression:
      case Parser::RuleNested_braces:
        return true;
      default:
        return false;
    }
  }
  void exit_rule(antlr4::ParserRuleContext* ctx) {
    if (ctx->getRuleIndex() == Parser::RuleNesting_expression) {
      exitNesting_expression(static_cast<Parser::Nesting_expressionContext*>(ctx));
    } else if (ctx->getRuleIndex() == Parser::RuleCondition_construct) {
      exitCondition_construct(static_cast<Parser::Condition_constructContext*>(ctx));
    }
  }

};

}  // namespace hotspots_lumora::languages
