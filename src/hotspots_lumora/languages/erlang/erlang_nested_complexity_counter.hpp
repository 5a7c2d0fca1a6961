#pragma once

// The nesting of Erlang code over the full tree: case, if, receive and try are one level
// each. The grammar has no rule for `andalso` and `orelse` (erlang_words.hpp), so they are
// found in the text of guards (also inside longer names). A second recorder sees the same constructs plus the
// guards outside all of them, so that a function-head guard gets a conditional of its own
// without adding a level or a shape.

#include <string>
#include <vector>

#include "ErlangBaseListener.h"
#include "ErlangParser.h"
#include "hotspots_lumora/languages/erlang/erlang_complexity_counter.hpp"
#include "hotspots_lumora/languages/front_end/rule_switch.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nested_logic_recorder.hpp"

namespace hotspots_lumora::languages {

class ErlangNestedComplexityCounter
    : public SwitchedListener<ErlangNestedComplexityCounter, generated::ErlangBaseListener> {
 public:
  using Parser = generated::ErlangParser;

  int complexityValue() const { return recorder_.complexityValue(); }
  const std::vector<nestedcomplexity::ComplexityBlock>& shapes() const { return recorder_.shapes(); }
  const std::vector<nestedcomplexity::ComplexConditionalExpression>& complexConditionals() const {
    return guard_recorder_.complexConditionals();
  }

 private:
  void enter_nesting(antlr4::ParserRuleContext* ctx);
  void exit_nesting(antlr4::ParserRuleContext* ctx);
  void enter_guard(Parser::GuardContext* ctx);

  nestedcomplexity::NestedLogicRecorder recorder_;
  nestedcomplexity::NestedLogicRecorder guard_recorder_;

  using Self = ErlangNestedComplexityCounter;
  template <std::size_t Rule>
  using Construct = Around<Rule, &Self::enter_nesting, &Self::exit_nesting>;

 public:
  using Walk =
      RuleSwitch<Construct<Parser::RuleCaseExpr>, Construct<Parser::RuleIfExpr>, Construct<Parser::RuleReceiveExpr>,
                 Construct<Parser::RuleTryExpr>, OnEnter<Parser::RuleGuard, &Self::enter_guard, true>,
                 SkipsWhere<&ErlangComplexityCounter::is_leaf_rule>>;
};

// How many non-overlapping occurrences of the guard operators a text holds, searched left to
// right, each search starting after the previous match.
int logical_operator_count(const std::string& text);

}  // namespace hotspots_lumora::languages
