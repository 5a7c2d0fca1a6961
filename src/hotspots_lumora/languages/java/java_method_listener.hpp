#pragma once

// The function scan of Java files: every method and constructor with a body (a record's
// compact constructor too), named by its own name, qualified by the enclosing class names
// only when at least two enclose it. The methods of an enum constant's body are named as the
// enum's own are, as those of a field's anonymous class are named as their class's.

#include <string>
#include <vector>

#include "JavaMicroBaseListener.h"
#include "JavaMicroParser.h"
#include "hotspots_lumora/languages/front_end/function_listener.hpp"

namespace hotspots_lumora::languages {

class JavaMethodListener
    : public FunctionListener<JavaMethodListener, generated::JavaMicroBaseListener, generated::JavaMicroParser> {
  void read_function(Parser::Function_declarationContext* ctx);
  void read_compact_constructor(Parser::Compact_constructorContext* ctx);
  // Adds the function of `ctx` named `bare` in the current class scope; whether its formal
  // arguments are to be read from the tree (with no syntax error behind the tree, each function
  // standing on lines of its own carries them: the argument measure's grammar is this one).
  bool add(antlr4::ParserRuleContext* ctx, std::string bare, Parser::Function_bodyContext* body);

  ScopeContexter class_scope_{"."};

  using Self = JavaMethodListener;
  template <std::size_t Rule, auto Name>
  using ClassScope = NamedScope<Rule, Name, &Self::class_scope_>;

 public:
  // The walk descends only where declarations can stand: an enum constant's body holds methods
  // as an anonymous class's does (they take no scope of their own, as those of a field's
  // anonymous class take none); names, filler, brace blocks, headers and bodies hold none.
  using Walk =
      RuleSwitch<ClassScope<Parser::RuleClass_declaration, &Parser::Class_declarationContext::class_name>,
                 ClassScope<Parser::RuleRecord_declaration, &Parser::Record_declarationContext::class_name>,
                 OnEnter<Parser::RuleFunction_declaration, &Self::read_function>,
                 OnEnter<Parser::RuleCompact_constructor, &Self::read_compact_constructor>,
                 EntersOnly<Parser::RuleTranslationunit, Parser::RuleExpression, Parser::RuleInterface_declaration,
                            Parser::RuleProperty_with_object_initialization, Parser::RuleRecord_member,
                            Parser::RuleEnum_constant_part, Parser::RuleEnum_constant, Parser::RuleClass_members>>;
};

}  // namespace hotspots_lumora::languages
