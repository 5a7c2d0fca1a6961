#pragma once

// The nesting of Dart code, from the `nested_complexity_entry` tree: every `nested_complexity`
// (if, else, for, while, do, switch, each with its body) is a construct entered and left, every
// `conditional_operator` (a '&&' or '||' of such a construct's condition) a counted operator.
// An `else` is a construct beside its `if`; the block after `else if (...)` is a free block.

#include <vector>

#include "Dart2BaseListener.h"
#include "Dart2Parser.h"
#include "hotspots_lumora/languages/nestedcomplexity/nested_logic_recorder.hpp"

namespace hotspots_lumora::languages {

class Dart2NestedComplexityCounter : public generated::Dart2BaseListener, public nestedcomplexity::RecordedNesting {
 public:
  using Parser = generated::Dart2Parser;

  void enterNested_complexity(Parser::Nested_complexityContext* ctx) override {
    recorder_.enterNesting(ctx->getStart(), ctx->getStop());
  }
  void exitNested_complexity(Parser::Nested_complexityContext* /*ctx*/) override { recorder_.exitNesting(); }
  void enterConditional_operator(Parser::Conditional_operatorContext* ctx) override {
    recorder_.countConditionalOperator(ctx->getStop());
  }

  // The walk by rule index: descends through constructs, their conditions and bodies and the
  // free blocks; single tokens hold nothing counted.
  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    switch (ctx->getRuleIndex()) {
      case Parser::RuleNested_complexity:
        enterNested_complexity(static_cast<Parser::Nested_complexityContext*>(ctx));
        return true;
      case Parser::RuleConditional_operator:
        enterConditional_operator(static_cast<Parser::Conditional_operatorContext*>(ctx));
        return false;
      case Parser::RuleNested_complexity_entry:
      case Parser::RuleNested_complexity_expression:
      case Parser::RuleNested_complexity_block_expression:
      case Parser::RuleIf_clause:
      case Parser::RuleElse_clause:
      case Parser::RuleFor_loop:
      case Parser::RuleWhile_loop:
      case Parser::RuleDo_while_loop:
      case Parser::RuleSwitch_expr:
      case Parser::RuleMulti_line_conditional_expression:
      case Parser::RuleComplexity_body:
      case Parser::RuleSome_condition:
      case Parser::RuleConditions:
        return true;
      default:
        return false;
    }
  }
  void exit_rule(antlr4::ParserRuleContext* ctx) {
    if (ctx->getRuleIndex() == Parser::RuleNested_complexity) {
      exitNested_complexity(static_cast<Parser::Nested_complexityContext*>(ctx));
    }
  }

};

}  // namespace hotspots_lumora::languages
