#pragma once

// The function scan of Perl files: every named subroutine at the top level, by its name as
// written (packages do not qualify it), with the statements between its braces as body. A
// prototype or signature belongs to neither.

#include <cstddef>
#include <vector>

#include "PerlBaseListener.h"
#include "PerlParser.h"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"

namespace hotspots_lumora::languages {

// The record of one declaration, or nothing where error recovery left it without its name,
// braces or body.
void add_perl_function(std::vector<FunctionDefinition>& functions, generated::PerlParser::Function_declarationContext* ctx);

class PerlFunctionListener : public generated::PerlBaseListener {
 public:
  using Parser = generated::PerlParser;

  void enterFunction_declaration(Parser::Function_declarationContext* ctx) override;

  // With no syntax error behind the tree, each function standing on lines of its own carries
  // its arguments (the argument measure reads such a function's lines with this grammar).
  void note_syntax_errors(std::size_t count) { clean_parse_ = count == 0; }

  std::vector<FunctionDefinition>& getFunctions() { return functions_; }

  // The walk by rule index: declarations stand only at the top level of the file.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  std::vector<FunctionDefinition> functions_;
  bool clean_parse_ = false;
};

}  // namespace hotspots_lumora::languages
