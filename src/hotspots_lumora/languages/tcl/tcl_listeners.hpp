#pragma once

// The listeners of the Tcl grammar's declarations: the function scan's and the argument
// measure's.

#include <string>
#include <string_view>

#include "TclBaseListener.h"
#include "TclParser.h"
#include "hotspots_lumora/languages/front_end/function_listener.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"

namespace hotspots_lumora::languages {

// The function scan of Tcl files: procedures and methods by their names as written (namespace
// qualifiers kept), constructors and destructors as "constructor" and "destructor", each
// qualified by the enclosing `::oo::class create` declarations with ".". Bodies keep their
// line ends; namespaces are no scopes.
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

namespace arguments {

// The arguments of Tcl procedures, methods and constructors: each parameter name as written
// (a defaulted parameter by its name alone). Tcl declares no types, so the name stands as the
// type name; it is never primitive.
class TclMethodArgumentsExtractor
    : public ArgumentExtractor<TclMethodArgumentsExtractor, generated::TclBaseListener, generated::TclParser> {
  void read(Parser::Function_param_nameContext* ctx) {
    std::string name = node_text(ctx);
    // A quoted name is the name without its quotes.
    if (ctx->STRING() != nullptr && name.size() >= 2) name = name.substr(1, name.size() - 2);
    arguments_.emplace_back(name);
  }

 public:
  // Parameters stand in the argument lists of declarations, which stand where declarations
  // may; bodies, comments and single tokens hold none.
  using Walk = RuleSwitch<OnEnter<Parser::RuleFunction_param_name, &TclMethodArgumentsExtractor::read>,
                          EntersOnly<Parser::RuleTranslationunit, Parser::RuleExpression, Parser::RuleClass_declaration,
                                     Parser::RuleGlobal_block, Parser::RuleProcedure, Parser::RuleMethod,
                                     Parser::RuleMethod_args, Parser::RuleConstructor, Parser::RuleProc_args,
                                     Parser::RuleFunction_param, Parser::RuleFunction_param_with_default_value>>;
};

}  // namespace arguments

}  // namespace hotspots_lumora::languages
