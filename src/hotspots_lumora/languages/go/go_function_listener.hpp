#pragma once

// The function scan of Go files: every top-level function and method declaration, named by
// its bare identifier (no receiver, no type parameters). Function literals are no declarations.

#include <vector>

#include "GoBaseListener.h"
#include "GoParser.h"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"

namespace hotspots_lumora::languages {

// The record of one declaration: name, lines from `func` to the body's closing brace, and the
// text of its scope (parameters, results and braced body) without line feeds. Nothing when
// error recovery left the declaration without its name or scope, or with either matching no
// token.
bool add_go_function(std::vector<FunctionDefinition>& functions, generated::GoParser::Function_declarationContext* ctx);

// Whether a walk by rule index can meet a declaration below a node of this rule: only the
// root and its expressions hold them.
bool go_declarations_below(std::size_t rule);

class GoFunctionListener : public generated::GoBaseListener {
 public:
  using Parser = generated::GoParser;

  void enterFunction_declaration(Parser::Function_declarationContext* ctx) override {
    add_go_function(functions_, ctx);
  }

  std::vector<FunctionDefinition>& getFunctions() { return functions_; }

  // The walk by rule index: descends only where declarations can stand.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  std::vector<FunctionDefinition> functions_;
};

}  // namespace hotspots_lumora::languages
