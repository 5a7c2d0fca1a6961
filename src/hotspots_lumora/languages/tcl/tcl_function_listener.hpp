#pragma once

// The function scan of Tcl files: procedures and methods by their names as written (namespace
// qualifiers kept), constructors and destructors as "constructor" and "destructor", each
// qualified by the enclosing `::oo::class create` declarations with ".". Bodies keep their
// line ends; namespaces are no scopes.

#include <string_view>

#include "TclBaseListener.h"
#include "TclParser.h"
#include "hotspots_lumora/languages/front_end/function_listener.hpp"

namespace hotspots_lumora::languages {

class TclFunctionListener
    : public FunctionListener<TclFunctionListener, generated::TclBaseListener, generated::TclParser> {
  // A method's body may be computed as a procedure's may; a bare word there is no script.
  template <class Declaration>
  void read_named(Declaration* ctx);
  void read_constructor(Parser::ConstructorContext* ctx);
  void read_destructor(Parser::DestructorContext* ctx);
  void add(std::string_view bare_name, antlr4::ParserRuleContext* ctx, antlr4::ParserRuleContext* body);

  ScopeContexter class_scope_{"."};

  using Self = TclFunctionListener;

 public:
  // Declarations stand at file level, in classes and in brace groups at those levels; bodies,
  // comments and single tokens hold none.
  using Walk = RuleSwitch<OnEnter<Parser::RuleProcedure, &Self::read_named<Parser::ProcedureContext>>,
                          OnEnter<Parser::RuleMethod, &Self::read_named<Parser::MethodContext>>,
                          OnEnter<Parser::RuleConstructor, &Self::read_constructor>,
                          OnEnter<Parser::RuleDestructor, &Self::read_destructor>,
                          NamedScope<Parser::RuleClass_declaration, &Parser::Class_declarationContext::class_name,
                                     &Self::class_scope_>,
                          EntersOnly<Parser::RuleTranslationunit, Parser::RuleExpression, Parser::RuleGlobal_block>>;
};

}  // namespace hotspots_lumora::languages
