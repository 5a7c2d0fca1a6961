#pragma once

// The nesting of Visual Basic code, from the VisualBasicNestedComplexity tree: block and
// single-line If, the While, Do and For loops and Select Case are constructs; the And,
// AndAlso, Or and OrElse of an If or ElseIf condition are the counted operators, each ElseIf
// line a conditional of its own. Single tokens are not entered.

#include "VisualBasicNestedComplexityBaseListener.h"
#include "VisualBasicNestedComplexityParser.h"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

class VisualBasicNestedComplexityCounter
    : public NestingCounter<generated::VisualBasicNestedComplexityBaseListener,
                            generated::VisualBasicNestedComplexityParser,
                            generated::VisualBasicNestedComplexityParser::RuleAnything> {
  using Base = NestingCounter<generated::VisualBasicNestedComplexityBaseListener,
                              generated::VisualBasicNestedComplexityParser,
                              generated::VisualBasicNestedComplexityParser::RuleAnything>;

 public:
  void enterElseif_condition(Parser::Elseif_conditionContext* ctx) override { recorder_.startFurtherCondition(ctx->getStart()); }

  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    if (ctx->getRuleIndex() == Parser::RuleElseif_condition) {
      enterElseif_condition(static_cast<Parser::Elseif_conditionContext*>(ctx));
      return true;
    }
    return Base::enter_rule(ctx);
  }
};

}  // namespace hotspots_lumora::languages
