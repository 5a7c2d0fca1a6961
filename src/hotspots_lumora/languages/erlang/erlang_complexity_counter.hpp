#pragma once

// The decisions of one Erlang text: each clause of a case, receive, try-of or maybe-else; each
// guard outside all such clauses (function, fun, if and catch clauses); each catch clause; the
// operators `or` and `and`. Guards inside a case-like clause are not counted again, however
// deep they stand in its body.

#include <string>

#include "ErlangBaseListener.h"
#include "ErlangParser.h"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages {

class ErlangComplexityCounter : public generated::ErlangBaseListener {
 public:
  using Parser = generated::ErlangParser;

  void enterCrClause(Parser::CrClauseContext* /*ctx*/) override {
    ++decisions_;
    ++depth_;
  }
  void exitCrClause(Parser::CrClauseContext* /*ctx*/) override {
    if (depth_ > 0) --depth_;
  }
  void enterGuard(Parser::GuardContext* /*ctx*/) override {
    if (depth_ < 1) ++decisions_;
  }
  void enterTryClause(Parser::TryClauseContext* /*ctx*/) override { ++decisions_; }
  void enterAddOp(Parser::AddOpContext* ctx) override {
    if (node_text(ctx) == "or") ++decisions_;
  }
  void enterMultOp(Parser::MultOpContext* ctx) override {
    if (node_text(ctx) == "and") ++decisions_;
  }

  int complexityValue() const { return decisions_; }

  bool enter_rule(antlr4::ParserRuleContext* ctx) { return enter_rule(ctx, ctx->getRuleIndex()); }
  void exit_rule(antlr4::ParserRuleContext* ctx) { exit_rule(ctx, ctx->getRuleIndex()); }

  // The same, given the node's rule index.
  bool enter_rule(antlr4::ParserRuleContext* ctx, std::size_t rule) {
    switch (rule) {
      case Parser::RuleCrClause: enterCrClause(static_cast<Parser::CrClauseContext*>(ctx)); return true;
      case Parser::RuleGuard: enterGuard(static_cast<Parser::GuardContext*>(ctx)); return true;
      case Parser::RuleTryClause: enterTryClause(static_cast<Parser::TryClauseContext*>(ctx)); return true;
      case Parser::RuleAddOp: enterAddOp(static_cast<Parser::AddOpContext*>(ctx)); return false;
      case Parser::RuleMultOp: enterMultOp(static_cast<Parser::MultOpContext*>(ctx)); return false;
      default: return !is_leaf_rule(rule);
    }
  }
  void exit_rule(antlr4::ParserRuleContext* ctx, std::size_t rule) {
    if (rule == Parser::RuleCrClause) exitCrClause(static_cast<Parser::CrClauseContext*>(ctx));
  }

  // Rules that hold only tokens: nothing below them is counted.
  static bool is_leaf_rule(std::size_t rule) {
    switch (rule) {
      case Parser::RuleTokAtom:
      case Parser::RuleTokVar:
      case Parser::RuleTokFloat:
      case Parser::RuleTokInteger:
      case Parser::RuleTokChar:
      case Parser::RuleTokString:
      case Parser::RuleTokMacro:
      case Parser::RuleAtomic:
      case Parser::RulePrefixOp:
      case Parser::RuleListOp:
      case Parser::RuleCompOp:
        return true;
      default:
        return false;
    }
  }

 private:
  int decisions_ = 0;
  int depth_ = 0;
};

}  // namespace hotspots_lumora::languages
