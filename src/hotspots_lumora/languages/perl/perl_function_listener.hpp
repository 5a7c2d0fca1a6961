#pragma once

// The function scan of Perl files: every named subroutine at the top level, by its name as
// written (packages do not qualify it), with the statements between its braces as body. A
// prototype or signature belongs to neither.

#include <vector>

#include "PerlBaseListener.h"
#include "PerlParser.h"
#include "hotspots_lumora/languages/front_end/function_listener.hpp"

namespace hotspots_lumora::languages {

// The record of one declaration, or nothing where error recovery left it without its name,
// braces or body.
void add_perl_function(std::vector<FunctionDefinition>& functions,
                       generated::PerlParser::Function_declarationContext* ctx);

class PerlFunctionListener
    : public FunctionListener<PerlFunctionListener, generated::PerlBaseListener, generated::PerlParser> {
  // With no syntax error behind the tree, each function standing on lines of its own carries
  // its arguments (the argument measure reads such a function's lines with this grammar).
  void read(Parser::Function_declarationContext* ctx);

 public:
  // Declarations stand only at the top level of the file.
  using Walk = RuleSwitch<OnEnter<Parser::RuleFunction_declaration, &PerlFunctionListener::read>,
                          EntersOnly<Parser::RuleTranslationunit, Parser::RuleExpression,
                                     Parser::RuleTop_level_block_statement>>;
};

}  // namespace hotspots_lumora::languages
