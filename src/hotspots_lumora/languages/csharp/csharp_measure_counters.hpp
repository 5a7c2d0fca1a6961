#pragma once

// The counters of the C# complexity and nesting grammars, walked over one function's text.

#include "CSharpComplexityBaseListener.h"
#include "CSharpComplexityParser.h"
#include "CSharpNestedComplexityBaseListener.h"
#include "CSharpNestedComplexityParser.h"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

// The decisions of one C# text: one per `complexity` node, and one more per '=>' inside a
// switch expression. The 1 every function has of its own is added by the caller.
class CSharpComplexityCounter : public generated::CSharpComplexityBaseListener {
 public:
  using Parser = generated::CSharpComplexityParser;

  void enterComplexity(Parser::ComplexityContext* /*ctx*/) override { ++count_; }
  void enterPattern_match_complexity_inducing(Parser::Pattern_match_complexity_inducingContext* /*ctx*/) override {
    ++count_;
  }

  int complexityValue() const { return count_; }

  // The walk by rule index: only a switch expression holds further counted nodes.
  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    switch (ctx->getRuleIndex()) {
      case Parser::RuleMethod:
      case Parser::RuleExpression:
      case Parser::RuleSwitch_expressions:
      case Parser::RulePattern_matches:
        return true;
      case Parser::RuleComplexity:
        enterComplexity(static_cast<Parser::ComplexityContext*>(ctx));
        return true;
      case Parser::RulePattern_match_complexity_inducing:
        enterPattern_match_complexity_inducing(static_cast<Parser::Pattern_match_complexity_inducingContext*>(ctx));
        return false;
      default:
        return false;
    }
  }
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  int count_ = 0;
};

// The nesting of one C# function. Single tokens, plain statements and the token runs of for
// and foreach heads hold neither constructs nor counted operators, so they are not entered.
class CSharpNestedComplexityCounter
    : public NestingCounter<generated::CSharpNestedComplexityBaseListener, generated::CSharpNestedComplexityParser,
                            generated::CSharpNestedComplexityParser::RuleAnything,
                            generated::CSharpNestedComplexityParser::RulePlain_line_content,
                            generated::CSharpNestedComplexityParser::RuleFor_loop_part,
                            generated::CSharpNestedComplexityParser::RuleFor_each_loop_part> {};

}  // namespace hotspots_lumora::languages
