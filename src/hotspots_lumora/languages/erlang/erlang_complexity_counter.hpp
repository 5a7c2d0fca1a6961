#pragma once

// The decisions of one Erlang text: each clause of a case, receive, try-of or maybe-else; each
// guard outside all such clauses (function, fun, if and catch clauses); each catch clause; the
// operators `or` and `and`. Guards inside a case-like clause are not counted again, however
// deep they stand in its body.

#include <string>

#include "ErlangBaseListener.h"
#include "ErlangParser.h"
#include "hotspots_lumora/languages/erlang/erlang_words.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

class ErlangComplexityCounter
    : public DecisionTable<ErlangComplexityCounter, generated::ErlangBaseListener, generated::ErlangParser> {
  void enter_clause(Parser::CrClauseContext* /*ctx*/) {
    count_decision();
    ++depth_;
  }
  void exit_clause(Parser::CrClauseContext* /*ctx*/) {
    if (depth_ > 0) --depth_;
  }
  void count_guard(Parser::GuardContext* /*ctx*/) {
    if (depth_ < 1) count_decision();
  }
  void count_or(Parser::AddOpContext* ctx) {
    if (node_text(ctx) == erlang::kOr.text) count_decision();
  }
  void count_and(Parser::MultOpContext* ctx) {
    if (node_text(ctx) == erlang::kAnd.text) count_decision();
  }

  int depth_ = 0;

  using Self = ErlangComplexityCounter;

 public:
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

  using Walk = RuleSwitch<Around<Parser::RuleCrClause, &Self::enter_clause, &Self::exit_clause>,
                          OnEnter<Parser::RuleGuard, &Self::count_guard, true>,
                          CountsDecisions<true, Parser::RuleTryClause>, OnEnter<Parser::RuleAddOp, &Self::count_or>,
                          OnEnter<Parser::RuleMultOp, &Self::count_and>, SkipsWhere<&Self::is_leaf_rule>>;
};

}  // namespace hotspots_lumora::languages
