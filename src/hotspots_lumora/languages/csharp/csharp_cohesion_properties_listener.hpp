#pragma once

// The functions and fields of the classes and structs of a C# file, for its cohesion.
// Constructors are left out; a member whose declaration starts with "get" or "set" and spans
// at most three lines counts as a field, as does a property with an accessor block.

#include <string>

#include "CSharpCohesionBaseListener.h"
#include "CSharpCohesionParser.h"
#include "hotspots_lumora/languages/cohesion/cohesion_listener.hpp"

namespace hotspots_lumora::languages::cohesion {

class CSharpCohesionPropertiesListener
    : public CohesionListener<CSharpCohesionPropertiesListener, generated::CSharpCohesionBaseListener,
                              generated::CSharpCohesionParser> {
  void read_function(Parser::Function_declarationContext* ctx);

  std::string current_class_;

  using Self = CSharpCohesionPropertiesListener;

 public:
  // The walk descends only where classes and their members can stand; filler, brace blocks
  // (nested types among them), bodies and object initialisers hold no members of a class.
  using Walk = RuleSwitch<KeepsName<Parser::RuleClass_declaration, &Parser::Class_declarationContext::class_name,
                                    &Self::current_class_>,
                          OnEnter<Parser::RuleFunction_declaration, &Self::read_function>,
                          FieldNamedBy<Parser::RuleProperty_accessor, &Parser::Property_accessorContext::variable_name,
                                       Field::Origin::plainAccessor>,
                          FieldNamedBy<Parser::RuleVariable_field, &Parser::Variable_fieldContext::variable_name>,
                          EntersOnly<Parser::RuleTranslationunit, Parser::RuleExpression, Parser::RuleNamespace_block,
                                     Parser::RuleInside_class_expression>>;
};

}  // namespace hotspots_lumora::languages::cohesion
