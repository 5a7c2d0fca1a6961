#pragma once

// The listeners that every dedicated complexity and nesting grammar is walked with. The
// grammars name their rules alike (`method`, `expression`, `complexity`,
// `conditional_operator`), so one counter of each kind serves them all; a language derives
// its named counter from these.

#include <cstddef>
#include <vector>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/nestedcomplexity/nested_logic_recorder.hpp"

namespace hotspots_lumora::languages {

// The decisions of one text whose decisions are the nodes of one rule (`CountedRule`), found
// only below the rules `EnteredRules` (a flat scan: a decision holds no further decision).
// The 1 every function has of its own is added by the caller. A language's counter also
// overrides its listener's enter method of the counted rule with count_decision(), so a walk
// by the generated dispatch counts the same.
template <class BaseListener, class ParserT, std::size_t CountedRule, std::size_t... EnteredRules>
class FlatDecisionCounter : public BaseListener {
 public:
  using Parser = ParserT;

  int complexityValue() const { return count_; }

  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    const std::size_t rule = ctx->getRuleIndex();
    if (rule == CountedRule) {
      count_decision();
      return false;
    }
    return ((rule == EnteredRules) || ...);
  }
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 protected:
  void count_decision() { ++count_; }

 private:
  int count_ = 0;
};

// The decisions of one text: one per `complexity` node, below `method` and `expression`
// (`anything` is one token).
template <class BaseListener, class ParserT>
class DecisionCounter
    : public FlatDecisionCounter<BaseListener, ParserT, ParserT::RuleComplexity, ParserT::RuleMethod,
                                 ParserT::RuleExpression> {
 public:
  void enterComplexity(typename ParserT::ComplexityContext* /*ctx*/) override { this->count_decision(); }
};

// The nesting of one function: every `complexity` node is a construct entered and left,
// every `conditional_operator` node a logical operator of a condition; the recorder keeps
// depth, blocks and conditionals. `OpaqueRules` are the rules that hold neither constructs
// nor counted operators (single tokens, plain statements, token runs), which the walk skips.
template <class BaseListener, class ParserT, std::size_t... OpaqueRules>
class NestingCounter : public BaseListener, public nestedcomplexity::RecordedNesting {
 public:
  using Parser = ParserT;

  void enterComplexity(typename Parser::ComplexityContext* ctx) override {
    recorder_.enterNesting(ctx->getStart(), ctx->getStop());
  }
  void exitComplexity(typename Parser::ComplexityContext* /*ctx*/) override { recorder_.exitNesting(); }
  void enterConditional_operator(typename Parser::Conditional_operatorContext* ctx) override {
    recorder_.countConditionalOperator(ctx->getStop());
  }

  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    const std::size_t rule = ctx->getRuleIndex();
    if (rule == Parser::RuleComplexity) {
      enterComplexity(static_cast<typename Parser::ComplexityContext*>(ctx));
      return true;
    }
    if (rule == Parser::RuleConditional_operator) {
      enterConditional_operator(static_cast<typename Parser::Conditional_operatorContext*>(ctx));
      return false;
    }
    return ((rule != OpaqueRules) && ...);
  }
  void exit_rule(antlr4::ParserRuleContext* ctx) {
    if (ctx->getRuleIndex() == Parser::RuleComplexity) {
      exitComplexity(static_cast<typename Parser::ComplexityContext*>(ctx));
    }
  }

};

}  // namespace hotspots_lumora::languages
