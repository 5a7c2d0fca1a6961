#pragma once

// The functions and fields of a Go file, for its cohesion: every top-level function and
// method declaration (as the function scan records it), and as fields the names of the
// package-level declarations the Go grammar reads (var names, names of a var group assigned
// with '=', top-level short declarations, constants with a one-word type). Names declared
// inside bodies are no fields.

#include "GoBaseListener.h"
#include "GoParser.h"
#include "hotspots_lumora/languages/cohesion/cohesion_listener.hpp"
#include "hotspots_lumora/languages/go/go_function_listener.hpp"

namespace hotspots_lumora::languages::cohesion {

class GoCohesionPropertiesListener
    : public CohesionListener<GoCohesionPropertiesListener, generated::GoBaseListener, generated::GoParser> {
  void read_function(Parser::Function_declarationContext* ctx) { add_go_function(functions_.getFunctions(), ctx); }
  void read_field(Parser::Variable_nameContext* ctx) { add_field(node_text(ctx)); }

  using Self = GoCohesionPropertiesListener;

 public:
  // The walk descends only through top-level declarations.
  using Walk = RuleSwitch<OnEnter<Parser::RuleFunction_declaration, &Self::read_function>,
                          OnEnter<Parser::RuleVariable_name, &Self::read_field>,
                          Enters<Parser::RuleVariable_declarations, Parser::RuleSingle_variable,
                                 Parser::RuleConsecutive_variables, Parser::RuleConsecutive_variables_list,
                                 Parser::RuleMultiple_variables, Parser::RuleMultiple_variables_declaration_body,
                                 Parser::RuleVariable_init_shortcut, Parser::RuleConst_declaration>,
                          GoDeclarationsBelow>;
};

}  // namespace hotspots_lumora::languages::cohesion
