#include "hotspots_lumora/languages/erlang/erlang_function_listener.hpp"

#include <string>

#include "hotspots_lumora/languages/listener_text.hpp"

namespace hotspots_lumora::languages {

using P = generated::ErlangParser;

namespace {

void append_if_present(antlr4::tree::ParseTree* node, std::string& out) {
  if (node != nullptr) append_node_text(node, out);
}

}  // namespace

void add_erlang_clauses(std::vector<FunctionDefinition>& functions, P::FunctionContext* ctx) {
  for (auto* clause : ctx->functionClause()) {
    auto* name = clause->tokAtom();
    if (name == nullptr || (name->TokAtom() == nullptr && name->keywordAtom() == nullptr)) continue;
    // The body runs from the argument list to the last body expression, the name left out;
    // the ';' or '.' after a clause belongs to the enclosing form.
    std::string body;
    append_if_present(clause->clauseArgs(), body);
    append_if_present(clause->clauseGuard(), body);
    append_if_present(clause->clauseBody(), body);
    const auto [start, end] = function_lines(clause);
    functions.emplace_back(function_name_text(name), start, end, std::move(body));
    set_columns(functions.back(), clause);
  }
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
