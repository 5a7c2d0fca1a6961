#pragma once

// The function scan of Groovy files: every function declaration the grammar finds at the top
// level, in a class or trait body or in an anonymous class body, in file order. A method of a
// top-level class keeps its bare name; only classes nested in classes qualify it
// ("Outer.Inner.run"). A name written as a string literal keeps its quotes. The text is the
// body between the braces, without line feeds; the lines run from the name to the closing
// brace. Where a function stands on its own lines, the reading of its parameters is handed
// over with it, so the argument measure does not parse the whole function again.

#include <cstddef>
#include <string>
#include <vector>

#include "GroovyBaseListener.h"
#include "GroovyParser.h"
#include "hotspots_lumora/languages/front_end/function_listener.hpp"

namespace hotspots_lumora::languages {

class GroovyMethodListener
    : public FunctionListener<GroovyMethodListener, generated::GroovyBaseListener, generated::GroovyParser> {
  void read(Parser::Function_declarationContext* ctx);
  std::string qualifiedMethodName(const std::string& name) const;
  // Where the parse had to recover, its reading of a function may not be the one the
  // function's lines give on their own.
  void keep_arguments(Parser::Function_declarationContext* ctx);

  ScopeContexter scopes_{"."};

  using Self = GroovyMethodListener;

 public:
  // The walk descends only where classes and functions can stand.
  using Walk = RuleSwitch<NamedScope<Parser::RuleClass_declaration, &Parser::Class_declarationContext::class_name,
                                     &Self::scopes_>,
                          OnEnter<Parser::RuleFunction_declaration, &Self::read>,
                          EntersOnly<Parser::RuleTranslationunit, Parser::RuleExpression,
                                     Parser::RuleProperty_with_object_initialization>>;
};

}  // namespace hotspots_lumora::languages
