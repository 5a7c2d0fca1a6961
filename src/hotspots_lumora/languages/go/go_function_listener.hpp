#pragma once

// The function scan of Go files: every top-level function and method declaration, named by
// its bare identifier (no receiver, no type parameters). Function literals are no declarations.

#include <vector>

#include "GoBaseListener.h"
#include "GoParser.h"
#include "hotspots_lumora/languages/front_end/function_listener.hpp"

namespace hotspots_lumora::languages {

// The record of one declaration: name, lines from `func` to the body's closing brace, and the
// text of its scope (parameters, results and braced body) without line feeds. Nothing when
// error recovery left the declaration without its name or scope, or with either matching no
// token.
bool add_go_function(std::vector<FunctionDefinition>& functions, generated::GoParser::Function_declarationContext* ctx);

// The rules below which a walk by rule index can meet a declaration: only the root and its
// expressions hold them.
using GoDeclarationsBelow =
    EntersOnly<generated::GoParser::RuleTranslationunit, generated::GoParser::RuleExpression>;

class GoFunctionListener : public FunctionListener<GoFunctionListener, generated::GoBaseListener, generated::GoParser> {
  void read(Parser::Function_declarationContext* ctx) { add_go_function(functions_, ctx); }

 public:
  using Walk = RuleSwitch<OnEnter<Parser::RuleFunction_declaration, &GoFunctionListener::read>, GoDeclarationsBelow>;
};

}  // namespace hotspots_lumora::languages
