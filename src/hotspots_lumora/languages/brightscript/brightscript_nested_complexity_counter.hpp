#pragma once

// The nesting of BrightScript code, from the `nested_complexity` tree: every
// `nested_complexity_element` (a FOR or WHILE loop with its closer, a one-line IF up to the
// THEN its line's statement follows, an IF closed by END IF) is a block one level deeper than the
// constructs around it. The grammar marks no operators of conditions, so there are never
// complex conditionals.

#include <vector>

#include "BrightScriptBaseListener.h"
#include "BrightScriptParser.h"
#include "hotspots_lumora/languages/nestedcomplexity/nested_logic_recorder.hpp"

namespace hotspots_lumora::languages {

class BrightScriptNestedComplexityCounter : public generated::BrightScriptBaseListener {
 public:
  using Parser = generated::BrightScriptParser;

  void enterNested_complexity_element(Parser::Nested_complexity_elementContext* ctx) override {
    recorder_.enterNesting(ctx->getStart(), ctx->getStop());
  }
  void exitNested_complexity_element(Parser::Nested_complexity_elementContext* /*ctx*/) override {
    recorder_.exitNesting();
  }

  int complexityValue() const { return recorder_.complexityValue(); }
  const std::vector<nestedcomplexity::ComplexityBlock>& shapes() const { return recorder_.shapes(); }
  std::vector<nestedcomplexity::ComplexConditionalExpression> complexConditionals() const { return {}; }

  // The walk by rule index: descends through constructs and their bodies; a one-line IF and
  // a plain token hold no construct.
  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    switch (ctx->getRuleIndex()) {
      case Parser::RuleNested_complexity_element:
        enterNested_complexity_element(static_cast<Parser::Nested_complexity_elementContext*>(ctx));
        return true;
      case Parser::RuleNested_complexity:
      case Parser::RuleNested_complexity_expression:
      case Parser::RuleFor_loop:
      case Parser::RuleWhile_loop:
      case Parser::RuleMulti_line_if:
        return true;
      default:
        return false;
    }
  }
  void exit_rule(antlr4::ParserRuleContext* ctx) {
    if (ctx->getRuleIndex() == Parser::RuleNested_complexity_element) {
      exitNested_complexity_element(static_cast<Parser::Nested_complexity_elementContext*>(ctx));
    }
  }

 private:
  nestedcomplexity::NestedLogicRecorder recorder_;
};

}  // namespace hotspots_lumora::languages
