#pragma once

// The nesting of Erlang code over the full tree: case, if, receive and try are one level
// each. The grammar has no rule for `andalso` and `orelse`, so they are found in the text of
// guards (also inside longer names). A second recorder sees the same constructs plus the
// guards outside all of them, so that a function-head guard gets a conditional of its own
// without adding a level or a shape.

#include <string>
#include <vector>

#include "ErlangBaseListener.h"
#include "ErlangParser.h"
#include "hotspots_lumora/languages/nestedcomplexity/nested_logic_recorder.hpp"

namespace hotspots_lumora::languages {

class ErlangNestedComplexityCounter : public generated::ErlangBaseListener {
 public:
  using Parser = generated::ErlangParser;

  void enterCaseExpr(Parser::CaseExprContext* ctx) override { enter_nesting(ctx); }
  void exitCaseExpr(Parser::CaseExprContext* /*ctx*/) override { exit_nesting(); }
  void enterIfExpr(Parser::IfExprContext* ctx) override { enter_nesting(ctx); }
  void exitIfExpr(Parser::IfExprContext* /*ctx*/) override { exit_nesting(); }
  void enterReceiveExpr(Parser::ReceiveExprContext* ctx) override { enter_nesting(ctx); }
  void exitReceiveExpr(Parser::ReceiveExprContext* /*ctx*/) override { exit_nesting(); }
  void enterTryExpr(Parser::TryExprContext* ctx) override { enter_nesting(ctx); }
  void exitTryExpr(Parser::TryExprContext* /*ctx*/) override { exit_nesting(); }
  void enterGuard(Parser::GuardContext* ctx) override;

  int complexityValue() const { return recorder_.complexityValue(); }
  const std::vector<nestedcomplexity::ComplexityBlock>& shapes() const { return recorder_.shapes(); }
  const std::vector<nestedcomplexity::ComplexConditionalExpression>& complexConditionals() const {
    return guard_recorder_.complexConditionals();
  }

  bool enter_rule(antlr4::ParserRuleContext* ctx) { return enter_rule(ctx, ctx->getRuleIndex()); }
  void exit_rule(antlr4::ParserRuleContext* ctx) { exit_rule(ctx, ctx->getRuleIndex()); }
  // The same, given the node's rule index.
  bool enter_rule(antlr4::ParserRuleContext* ctx, std::size_t rule);
  void exit_rule(antlr4::ParserRuleContext* ctx, std::size_t rule);

 private:
  void enter_nesting(antlr4::ParserRuleContext* ctx);
  void exit_nesting();

  nestedcomplexity::NestedLogicRecorder recorder_;
  nestedcomplexity::NestedLogicRecorder guard_recorder_;
};

// How many non-overlapping occurrences of "andalso" or "orelse" a text holds, searched left
// to right, each search starting after the previous match.
int logical_operator_count(const std::string& text);

}  // namespace hotspots_lumora::languages
