#pragma once

// The readers walked over the Erlang grammar's tree of one clause's text: the decision and
// nesting counters and the argument extractor.

#include <string>
#include <utility>
#include <vector>

#include "ErlangBaseListener.h"
#include "ErlangParser.h"
#include "hotspots_lumora/languages/erlang/erlang_lexer.hpp"
#include "hotspots_lumora/languages/erlang/erlang_words.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/front_end/rule_switch.hpp"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nested_logic_recorder.hpp"

namespace hotspots_lumora::languages {

// The decisions of one Erlang text: each clause of a case, receive, try-of or maybe-else; each
// guard outside all such clauses (function, fun, if and catch clauses); each catch clause; the
// operators `or` and `and`. Guards inside a case-like clause are not counted again, however
// deep they stand in its body.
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

// How many non-overlapping occurrences of the guard operators a text holds, searched left to
// right, each search starting after the previous match.
inline int logical_operator_count(const std::string& text) {
  int count = 0;
  for (std::size_t from = 0;; ++count) {
    std::size_t at = std::string::npos, length = 0;
    for (const TableWord& w : erlang::kGuardOperators) {
      const std::size_t found = text.find(w.text, from);
      if (found < at) {
        at = found;
        length = w.text.size();
      }
    }
    if (at == std::string::npos) return count;
    from = at + length;
  }
}

// The nesting of Erlang code over the full tree: case, if, receive and try are one level
// each. The grammar has no rule for `andalso` and `orelse` (erlang_words.hpp), so they are
// found in the text of guards (also inside longer names). A second recorder sees the same constructs plus the
// guards outside all of them, so that a function-head guard gets a conditional of its own
// without adding a level or a shape.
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
  void enter_nesting(antlr4::ParserRuleContext* ctx) {
    recorder_.enterNesting(ctx->getStart(), ctx->getStop());
    guard_recorder_.enterNesting(ctx->getStart(), ctx->getStop());
  }
  void exit_nesting(antlr4::ParserRuleContext* /*ctx*/) {
    recorder_.exitNesting();
    guard_recorder_.exitNesting();
  }
  void enter_guard(Parser::GuardContext* ctx) {
    const bool own_block = !guard_recorder_.isInsideConditional();
    if (own_block) guard_recorder_.enterNesting(ctx->getStart(), ctx->getStop());
    const int operators = logical_operator_count(node_text(ctx));
    for (int i = 0; i < operators; ++i) guard_recorder_.countConditionalOperator(ctx->getStop());
    if (own_block) guard_recorder_.exitNesting();
  }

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

}  // namespace hotspots_lumora::languages

namespace hotspots_lumora::languages::arguments {

// The arguments of Erlang functions: the pattern text of each argument of a function's first
// clause (later clauses repeat the arity). Erlang has no declared types, so the pattern
// stands as the type name; it is never primitive.
class ErlangMethodArgumentsExtractor
    : public ArgumentExtractor<ErlangMethodArgumentsExtractor, generated::ErlangBaseListener, generated::ErlangParser> {
  void read(Parser::FunctionContext* ctx) {
    if (auto* clause = ctx->functionClause(0)) add_clause(clause);
  }

 public:
  // Functions are forms, so only the root and its forms are entered.
  using Walk = RuleSwitch<OnEnter<Parser::RuleFunction, &ErlangMethodArgumentsExtractor::read>,
                          EntersOnly<Parser::RuleForms, Parser::RuleForm>>;

  // The arguments of one clause.
  // The parts are found by rule index, as the function scan finds them, not by the generated
  // accessors' cast of every child: the scan reads every clause of a file this way. With
  // `tokens`, the lexer of a parse that needed no repair, each pattern's text is that of the
  // tokens it handed out over the pattern (ErlangScanLexer::append_token_texts).
  void add_clause(Parser::FunctionClauseContext* clause, const ErlangScanLexer* tokens = nullptr) {
    auto* args = rule_child<Parser::ClauseArgsContext>(clause, Parser::RuleClauseArgs);
    auto* list = args == nullptr ? nullptr : rule_child<Parser::ArgumentListContext>(args, Parser::RuleArgumentList);
    auto* exprs = list == nullptr ? nullptr : rule_child<Parser::ExprsContext>(list, Parser::RuleExprs);
    if (exprs == nullptr) return;
    const auto read = [](const antlr4::Token* t) { return t != nullptr && t->getType() != antlr4::Token::EOF; };
    for (antlr4::tree::ParseTree* child : exprs->children) {
      if (is_terminal(child)) continue;
      auto* expr = static_cast<antlr4::ParserRuleContext*>(child);
      if (expr->getRuleIndex() != Parser::RuleExpr) continue;
      if (tokens != nullptr && read(expr->start) && read(expr->stop)) {
        std::string text;
        tokens->append_token_texts(expr->start->getStartIndex(), expr->stop->getStopIndex(), text);
        arguments_.emplace_back(std::move(text));
      } else {
        arguments_.emplace_back(node_text(child));
      }
    }
  }
};

}  // namespace hotspots_lumora::languages::arguments
