#pragma once

// The functions and fields of an Apex class file, for its cohesion. Functions are the
// function scan's records, constructors left out: a function named as the class most
// recently entered (that name stays after a nested class ends, until the next class). Fields
// are member variables, a name directly followed by ';' or '='.

#include <string>

#include "ApexBaseListener.h"
#include "ApexParser.h"
#include "hotspots_lumora/languages/apex/apex_method_listener.hpp"
#include "hotspots_lumora/languages/cohesion/cohesion_listener.hpp"

namespace hotspots_lumora::languages::cohesion {

class ApexCohesionPropertiesListener
    : public CohesionListener<ApexCohesionPropertiesListener, generated::ApexBaseListener, generated::ApexParser,
                              ApexMethodListener> {
  void read_class(Parser::Class_declarationContext* ctx) {
    if (auto* name = ctx->class_name()) current_class_ = node_text(name);
  }
  void read_function(Parser::Function_declarationContext* ctx) {
    auto* name = ctx->function_name();
    if (name == nullptr) return;
    if (!current_class_.empty() && current_class_ == function_name_text(name)) return;  // a constructor
    functions_.read(ctx);
  }
  void read_field(Parser::Variable_fieldContext* ctx) {
    if (auto* name = ctx->variable_name()) add_field(node_text(name));
  }

  std::string current_class_;

  using Self = ApexCohesionPropertiesListener;

 public:
  // The walk descends only where classes and their members can stand.
  using Walk = RuleSwitch<OnEnter<Parser::RuleClass_declaration, &Self::read_class, true>,
                          OnEnter<Parser::RuleFunction_declaration, &Self::read_function>,
                          OnEnter<Parser::RuleVariable_field, &Self::read_field>, ApexDeclarationsBelow>;
};

}  // namespace hotspots_lumora::languages::cohesion
