#pragma once

// The counters walked over the Ruby measure grammars' trees.

#include <vector>

#include "RubyComplexityBaseListener.h"
#include "RubyComplexityParser.h"
#include "RubyNestedComplexityBaseListener.h"
#include "RubyNestedComplexityParser.h"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages::nestedcomplexity {

// The nesting of one Ruby text. Blocks go to a nesting recorder as in every other language;
// conditions have rules of their own in this grammar, so each condition gets a conditional
// of its own (starting at the condition's first line) in a second recorder that alone
// supplies the complex conditionals.
class RubyNestedComplexityCounter
    : public NestingTable<RubyNestedComplexityCounter, generated::RubyNestedComplexityBaseListener,
                          generated::RubyNestedComplexityParser> {
  void start_condition(antlr4::ParserRuleContext* ctx) {
    condition_recorder_.startConditional(static_cast<int>(ctx->getStart()->getLine()));
  }
  void end_condition(antlr4::ParserRuleContext* /*ctx*/) { condition_recorder_.endConditional(); }
  void count_operator(antlr4::ParserRuleContext* ctx) {
    condition_recorder_.countOperator(static_cast<int>(ctx->getStop()->getLine()));
  }

  ComplexConditionalRecorder condition_recorder_;

  using Self = RubyNestedComplexityCounter;
  template <std::size_t Rule>
  using Condition = Around<Rule, &Self::start_condition, &Self::end_condition>;

 public:
  const std::vector<ComplexConditionalExpression>& complexConditionals() const {
    return condition_recorder_.complexConditionals();
  }

  using Walk = RuleSwitch<
      Nests<Parser::RuleComplexity_block, Parser::RuleOpening_block, Parser::RuleSingle_line_complexity_block>,
      Condition<Parser::RuleLeading_condition>, Condition<Parser::RuleTerminating_condition>,
      Condition<Parser::RuleSingle_line_condition>, OnEnter<Parser::RuleConditional_operator, &Self::count_operator>,
      Skips<Parser::RuleAnything, Parser::RuleCrlf, Parser::RuleBdd_context_name, Parser::RuleBdd_test_name>>;
};

}  // namespace hotspots_lumora::languages::nestedcomplexity

namespace hotspots_lumora::languages {

// The decisions of one Ruby text: one per `complexity` node of the RubyComplexity tree
// (loops, .each, raise, every conditional keyword and logical operator). The 1 every
// function has of its own is added by the caller.
class RubyComplexityCounter
    : public DecisionCounter<generated::RubyComplexityBaseListener, generated::RubyComplexityParser> {};

}  // namespace hotspots_lumora::languages
