#pragma once

// The functions and fields of a Swift file, for its cohesion: every function at file level
// and directly in a type body (all types of the file together, no qualification), and every
// 'var' or 'let' name declared directly in a type body. Initialisers are neither.

#include "SwiftCohesionBaseListener.h"
#include "SwiftCohesionParser.h"
#include "hotspots_lumora/languages/cohesion/cohesion_listener.hpp"

namespace hotspots_lumora::languages::cohesion {

class SwiftCohesionPropertiesListener
    : public CohesionListener<SwiftCohesionPropertiesListener, generated::SwiftCohesionBaseListener,
                              generated::SwiftCohesionParser> {
  void read_function(Parser::Function_declarationContext* ctx) {
    auto* name = ctx->function_name();
    auto* scope = ctx->function_scope();
    // The scope's own text: the lexer leaves no line feed inside a token.
    if (name != nullptr && scope != nullptr) functions_.add_function(ctx, node_text(name), node_text(scope));
  }
  void read_field(Parser::Variable_nameContext* ctx) { add_field(node_text(ctx)); }

  using Self = SwiftCohesionPropertiesListener;

 public:
  // Declarations and property names stand in the file, its expressions and type bodies; names,
  // heads, single tokens, blocks and the bodies of functions and initialisers hold none.
  using Walk = RuleSwitch<OnEnter<Parser::RuleVariable_name, &Self::read_field>,
                          OnEnter<Parser::RuleFunction_declaration, &Self::read_function>,
                          EntersOnly<Parser::RuleTranslationunit, Parser::RuleExpression, Parser::RuleClass_block,
                                     Parser::RuleClass_expression, Parser::RuleVariable_field>>;
};

}  // namespace hotspots_lumora::languages::cohesion
