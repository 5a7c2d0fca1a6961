#pragma once

// The functions and fields of a Perl file for its cohesion: the function scan's records, and
// every package variable declared with `our` at the top level, by its name without the sigil.

#include "PerlBaseListener.h"
#include "PerlParser.h"
#include "hotspots_lumora/languages/cohesion/cohesion_listener.hpp"
#include "hotspots_lumora/languages/perl/perl_function_listener.hpp"

namespace hotspots_lumora::languages::cohesion {

class PerlCohesionPropertiesListener
    : public CohesionListener<PerlCohesionPropertiesListener, generated::PerlBaseListener, generated::PerlParser> {
  void read_function(Parser::Function_declarationContext* ctx) { add_perl_function(functions_.getFunctions(), ctx); }
  void read_field(Parser::Global_variable_nameContext* ctx) { add_field(node_text(ctx)); }

  using Self = PerlCohesionPropertiesListener;

 public:
  // Declarations stand at the top level or in its blocks, package variables at the top level.
  using Walk = RuleSwitch<OnEnter<Parser::RuleFunction_declaration, &Self::read_function>,
                          OnEnter<Parser::RuleGlobal_variable_name, &Self::read_field>,
                          EntersOnly<Parser::RuleTranslationunit, Parser::RuleExpression,
                                     Parser::RuleTop_level_block_statement, Parser::RuleGlobal_variable>>;
};

}  // namespace hotspots_lumora::languages::cohesion
