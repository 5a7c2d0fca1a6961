#pragma once

// The functions and fields of a Dart file for the cohesion measure: class members with a body
// and top-level functions (tests are not counted), and the member variables a class declares
// (`static const a = 1, b = 2;`, `final int c, d;`, `var e;`). A repaired tree that lacks the
// name of a function or the list of a declaration throws std::runtime_error, which fails the
// file's cohesion.

#include <vector>

#include "Dart2BaseListener.h"
#include "Dart2Parser.h"
#include "hotspots_lumora/languages/cohesion/cohesion_listener.hpp"

namespace hotspots_lumora::languages::cohesion {

class Dart2CohesionPropertiesListener
    : public CohesionListener<Dart2CohesionPropertiesListener, generated::Dart2BaseListener, generated::Dart2Parser> {
  void read_member(Parser::ClassMemberFunctionContext* ctx);
  void read_top_level(Parser::TopLevelFunctionDeclarationContext* ctx);
  void read_declaration(Parser::DeclarationContext* ctx);
  void addFields(Parser::InitializedIdentifierListContext* list);

  using Self = Dart2CohesionPropertiesListener;

 public:
  // The walk descends through the file, its definitions and class bodies only.
  using Walk = RuleSwitch<OnEnter<Parser::RuleClassMemberFunction, &Self::read_member>,
                          OnEnter<Parser::RuleTopLevelFunctionDeclaration, &Self::read_top_level>,
                          OnEnter<Parser::RuleDeclaration, &Self::read_declaration>,
                          EntersOnly<Parser::RuleCompilationUnit, Parser::RuleLibraryDefinition,
                                     Parser::RulePartDeclaration, Parser::RuleTopLevelDefinition,
                                     Parser::RuleClassDefinition, Parser::RuleClassMemberDefinition>>;
};

}  // namespace hotspots_lumora::languages::cohesion
