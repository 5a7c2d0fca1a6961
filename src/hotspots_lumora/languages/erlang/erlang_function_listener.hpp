#pragma once

// The function scan of Erlang files: every clause of every function form is a record of its
// own, named by its atom as written (quotes kept, no module, no arity). Attributes, rule
// clauses and fun expressions are no functions.

#include <vector>

#include "ErlangBaseListener.h"
#include "ErlangParser.h"
#include "hotspots_lumora/languages/function_definition.hpp"

namespace hotspots_lumora::languages {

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
