#pragma once

// The nesting of Elixir code: each branching construct (`complexity`) is one level. Guards of
// function heads and of clauses are conditionals of their own, so one conditional recorder
// sees the constructs, the guards and the logical operators alike: entering a guard inside a
// construct records the construct's pending conditional and starts the guard's, and operators
// of the construct met after the guard form a conditional that starts at line 0.

#include <vector>

#include "ElixirBaseListener.h"
#include "ElixirParser.h"
#include "hotspots_lumora/languages/elixir/elixir_complexity_counter.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/front_end/rule_switch.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nested_logic_recorder.hpp"

namespace hotspots_lumora::languages {

class ElixirNestedComplexityCounter
    : public SwitchedListener<ElixirNestedComplexityCounter, generated::ElixirBaseListener> {
 public:
  using Parser = generated::ElixirParser;

  int complexityValue() const { return max_depth_; }
  const std::vector<nestedcomplexity::ComplexityBlock>& shapes() const { return blocks_; }
  const std::vector<nestedcomplexity::ComplexConditionalExpression>& complexConditionals() const {
    return conditionals_.complexConditionals();
  }

 private:
  void enter_nesting(antlr4::ParserRuleContext* ctx) {
    ++depth_;
    blocks_.emplace_back(depth_, ctx->getStart(), ctx->getStop());
    if (depth_ > max_depth_) max_depth_ = depth_;
    conditionals_.startConditional(static_cast<int>(ctx->getStart()->getLine()));
  }
  void exit_nesting(antlr4::ParserRuleContext* /*ctx*/) {
    --depth_;
    conditionals_.endConditional();
  }
  // A guard starts on the line of its first token past the line breaks: a head whose guard is
  // written on the next line ("def f(x)", then "when x > 0 do") holds the head's line break
  // first, and its conditional belongs to the line of "when". A guard that took no token starts
  // at the body's first token, the line of the head's end.
  void start_guard(antlr4::ParserRuleContext* ctx) {
    conditionals_.startConditional(static_cast<int>(first_token_past_line_breaks(ctx)->getLine()));
  }
  static antlr4::Token* first_token_past_line_breaks(antlr4::ParserRuleContext* ctx) {
    for (auto* child : ctx->children) {
      if (!is_terminal(child)) return static_cast<antlr4::ParserRuleContext*>(child)->getStart();
      auto* token = static_cast<antlr4::tree::TerminalNode*>(child)->getSymbol();
      if (token->getType() != Parser::NEWLINE) return token;
    }
    return ctx->getStart();
  }

  void end_guard(antlr4::ParserRuleContext* /*ctx*/) { conditionals_.endConditional(); }
  void count_operator(Parser::Logical_operatorContext* ctx) {
    conditionals_.countOperator(static_cast<int>(ctx->getStop()->getLine()));
  }

  std::vector<nestedcomplexity::ComplexityBlock> blocks_;
  nestedcomplexity::ComplexConditionalRecorder conditionals_;
  int depth_ = 0;
  int max_depth_ = 0;

  using Self = ElixirNestedComplexityCounter;
  template <std::size_t Rule>
  using Guard = Around<Rule, &Self::start_guard, &Self::end_guard>;

 public:
  using Walk =
      RuleSwitch<Around<Parser::RuleComplexity, &Self::enter_nesting, &Self::exit_nesting>,
                 Guard<Parser::RuleGuard_clause>, Guard<Parser::RuleCall_guard_clause>,
                 Guard<Parser::RuleFunction_body_guard_clause>,
                 OnEnter<Parser::RuleLogical_operator, &Self::count_operator>, SkipsWhere<is_elixir_leaf_rule>>;
};

}  // namespace hotspots_lumora::languages
