#pragma once

// The arguments of Erlang functions: the pattern text of each argument of a function's first
// clause (later clauses repeat the arity). Erlang has no declared types, so the pattern
// stands as the type name; it is never primitive.

#include <vector>

#include "ErlangBaseListener.h"
#include "ErlangParser.h"
#include "hotspots_lumora/languages/arguments/argument_description.hpp"
#include "hotspots_lumora/languages/listener_text.hpp"

namespace hotspots_lumora::languages::arguments {

class ErlangMethodArgumentsExtractor : public generated::ErlangBaseListener {
 public:
  using Parser = generated::ErlangParser;

  const std::vector<ArgumentDescription>& arguments() const { return arguments_; }

  void enterFunction(Parser::FunctionContext* ctx) override {
    if (auto* clause = ctx->functionClause(0)) add_clause(clause);
  }

  // The arguments of one clause.
  // The parts are found by rule index, as the function scan finds them, not by the generated
  // accessors' cast of every child: the scan reads every clause of a file this way.
  void add_clause(Parser::FunctionClauseContext* clause) {
    auto* args = child_of_rule<Parser::ClauseArgsContext>(clause, Parser::RuleClauseArgs);
    auto* list = args == nullptr ? nullptr : child_of_rule<Parser::ArgumentListContext>(args, Parser::RuleArgumentList);
    auto* exprs = list == nullptr ? nullptr : child_of_rule<Parser::ExprsContext>(list, Parser::RuleExprs);
    if (exprs == nullptr) return;
    for (antlr4::tree::ParseTree* child : exprs->children) {
      if (!is_terminal(child) && static_cast<antlr4::ParserRuleContext*>(child)->getRuleIndex() == Parser::RuleExpr)
        arguments_.emplace_back(node_text(child));
    }
  }

  // The walk by rule index: functions are forms, so only the root and its forms are entered.
  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    switch (ctx->getRuleIndex()) {
      case Parser::RuleFunction:
        enterFunction(static_cast<Parser::FunctionContext*>(ctx));
        return false;
      case Parser::RuleForms:
      case Parser::RuleForm:
        return true;
      default:
        return false;
    }
  }
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  std::vector<ArgumentDescription> arguments_;
};

}  // namespace hotspots_lumora::languages::arguments
