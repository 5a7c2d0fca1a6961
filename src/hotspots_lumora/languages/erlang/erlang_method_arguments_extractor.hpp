#pragma once

// The arguments of Erlang functions: the pattern text of each argument of a function's first
// clause (later clauses repeat the arity). Erlang has no declared types, so the pattern
// stands as the type name; it is never primitive.

#include <string>
#include <utility>

#include "ErlangBaseListener.h"
#include "ErlangParser.h"
#include "hotspots_lumora/languages/erlang/erlang_lexer.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"

namespace hotspots_lumora::languages::arguments {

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
