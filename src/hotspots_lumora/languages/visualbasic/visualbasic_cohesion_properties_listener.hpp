#pragma once

// The functions and fields of a Visual Basic file, for its cohesion. Functions: the Sub,
// Function and Operator blocks by their bare names, except New, Finalize, Dispose and
// ToString (compared with case); their body is the scope text without line feeds. Fields:
// a property with Get or Set parts (as a plain accessor), and the names of the Dim lines and
// one-line properties of classes (as instance members).

#include "VisualBasicBaseListener.h"
#include "VisualBasicParser.h"
#include "hotspots_lumora/languages/cohesion/cohesion_listener.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_function_listener.hpp"

namespace hotspots_lumora::languages::cohesion {

class VisualBasicCohesionPropertiesListener
    : public CohesionListener<VisualBasicCohesionPropertiesListener, generated::VisualBasicBaseListener,
                              generated::VisualBasicParser> {
  void read_function(Parser::Function_declarationContext* ctx);
  void read_variable(Parser::Instance_variable_nameContext* ctx) {
    if (auto* id = ctx->ID()) add_field(id->getText());
  }

  using Self = VisualBasicCohesionPropertiesListener;

 public:
  // Declarations and Dim lines stand only in the file, classes and structures; member bodies
  // hold neither.
  using Walk = RuleSwitch<OnEnter<Parser::RuleFunction_declaration, &Self::read_function>,
                          OnEnter<Parser::RuleInstance_variable_name, &Self::read_variable>,
                          Enters<Parser::RuleInstance_variables, Parser::RuleSimple_property,
                                 Parser::RuleInstance_variable, Parser::RuleInstance_variable_list>,
                          VisualBasicDeclarationsBelow>;
};

}  // namespace hotspots_lumora::languages::cohesion
