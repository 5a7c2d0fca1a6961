#pragma once

// The function scan of Erlang files: every clause of every function form is a record of its
// own, named by its atom as written (quotes kept, no module, no arity). Attributes, rule
// clauses and fun expressions are no functions.

#include <vector>

#include "ErlangBaseListener.h"
#include "ErlangParser.h"
#include "hotspots_lumora/languages/cohesion/field.hpp"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages {

// A function's clauses and their parts are found by rule index: the generated accessors cast
// every child in turn, which on a generated codec of thousands of clauses costs more than
// reading the clauses. Each gives what its generated accessor gives.

// Calls `visit` with each clause of the function form, in order (functionClause()).
template <class Visit>
void for_each_erlang_clause(generated::ErlangParser::FunctionContext* ctx, Visit visit) {
  for (antlr4::tree::ParseTree* child : ctx->children) {
    if (is_terminal(child)) continue;
    auto* context = static_cast<antlr4::ParserRuleContext*>(child);
    if (context->getRuleIndex() == generated::ErlangParser::RuleFunctionClause)
      visit(static_cast<generated::ErlangParser::FunctionClauseContext*>(context));
  }
}

// The clause's name (tokAtom()): none for a clause a macro call writes.
inline generated::ErlangParser::TokAtomContext* erlang_clause_name(generated::ErlangParser::FunctionClauseContext* clause) {
  return rule_child<generated::ErlangParser::TokAtomContext>(clause, generated::ErlangParser::RuleTokAtom);
}

// The records of the clauses of one function form, appended in clause order. A clause that
// error recovery left without its name atom is skipped.
void add_erlang_clauses(std::vector<FunctionDefinition>& functions, generated::ErlangParser::FunctionContext* ctx);

class ErlangFunctionListener : public generated::ErlangBaseListener {
 public:
  using Parser = generated::ErlangParser;

  void enterFunction(Parser::FunctionContext* ctx) override { add_erlang_clauses(functions_, ctx); }

  std::vector<FunctionDefinition>& getFunctions() { return functions_; }

  // The walk by rule index: functions are forms, so only the root and its forms are entered.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  std::vector<FunctionDefinition> functions_;
};

}  // namespace hotspots_lumora::languages

namespace hotspots_lumora::languages::cohesion {

// The functions of an Erlang file for its cohesion: the function scan's records, one per
// clause. Erlang modules have no fields, so the field list stays empty.
class ErlangCohesionPropertiesListener : public ErlangFunctionListener {
 public:
  const std::vector<Field>& getFields() const { return fields_; }

 private:
  std::vector<Field> fields_;
};

}  // namespace hotspots_lumora::languages::cohesion
