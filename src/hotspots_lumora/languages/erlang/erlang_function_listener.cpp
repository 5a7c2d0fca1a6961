#include "hotspots_lumora/languages/erlang/erlang_function_listener.hpp"

#include <string>

#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages {

using P = generated::ErlangParser;

namespace {

// Whether the name holds its atom, a TokAtom token or a keyword atom (TokAtom() or
// keywordAtom()), rather than only what error recovery left.
bool names_erlang_atom(P::TokAtomContext* name) {
  for (antlr4::tree::ParseTree* child : name->children) {
    if (is_terminal(child) ? static_cast<antlr4::tree::TerminalNode*>(child)->getSymbol()->getType() == P::TokAtom
                           : static_cast<antlr4::ParserRuleContext*>(child)->getRuleIndex() == P::RuleKeywordAtom)
      return true;
  }
  return false;
}

}  // namespace

void add_erlang_clauses(std::vector<FunctionDefinition>& functions, P::FunctionContext* ctx) {
  for_each_erlang_clause(ctx, [&functions](P::FunctionClauseContext* clause) {
    auto* name = erlang_clause_name(clause);
    if (name == nullptr || !names_erlang_atom(name)) return;
    // The body runs from the argument list to the last body expression, the name left out;
    // the ';' or '.' after a clause belongs to the enclosing form.
    std::string body;
    for (const std::size_t part : {P::RuleClauseArgs, P::RuleClauseGuard, P::RuleClauseBody}) {
      if (auto* node = rule_child<antlr4::ParserRuleContext>(clause, part)) append_node_text(node, body);
    }
    const auto [start, end] = function_lines(clause);
    functions.emplace_back(function_name_text(name), start, end, std::move(body));
    set_columns(functions.back(), clause);
  });
}

bool ErlangFunctionListener::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleFunction:
      enterFunction(static_cast<P::FunctionContext*>(ctx));
      return false;
    case P::RuleForms:
    case P::RuleForm:
      return true;
    default:
      return false;
  }
}

}  // namespace hotspots_lumora::languages
