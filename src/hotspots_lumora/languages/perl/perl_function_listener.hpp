#pragma once

// The function scan of Perl files: every named subroutine at the top level, by its name as
// written (packages do not qualify it), with the statements between its braces as body. A
// prototype or signature belongs to neither.

#include <vector>

#include "PerlBaseListener.h"
#include "PerlParser.h"
#include "hotspots_lumora/languages/function_definition.hpp"

namespace hotspots_lumora::languages {

// The record of one declaration, or nothing where error recovery left it without its name,
// braces or body.
void add_perl_function(std::vector<FunctionDefinition>& functions, generated::PerlParser::Function_declarationContext* ctx);

class PerlFunctionListener : public generated::PerlBaseListener {
 public:
  using Parser = generated::PerlParser;

  void enterFunction_declaration(Parser::Function_declarationContext* ctx) override { add_perl_function(functions_, ctx); }

  std::vector<FunctionDefinition>& getFunctions() { return functions_; }

  // The walk by rule index: declarations stand only at the top level of the file.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  std::vector<FunctionDefinition> functions_;
};

}  // namespace hotspots_lumora::languages
