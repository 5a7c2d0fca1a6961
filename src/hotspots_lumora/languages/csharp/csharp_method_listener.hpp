#pragma once

// The function scan of C# files: methods, constructors, finalizers, local functions and
// expression-bodied members. Local functions are qualified by the functions enclosing them;
// class and namespace names only decide which functions are constructors.

#include <cstddef>
#include <vector>

#include "CSharpMicroBaseListener.h"
#include "CSharpMicroParser.h"
#include "hotspots_lumora/languages/front_end/directive_lines.hpp"
#include "hotspots_lumora/languages/front_end/function_listener.hpp"

namespace hotspots_lumora::languages {

class CSharpMethodMicroListener : public FunctionListener<CSharpMethodMicroListener, generated::CSharpMicroBaseListener,
                                                          generated::CSharpMicroParser> {
  // After a parse with no syntax error, the parameters of a function standing on lines of its
  // own are read from the tree and handed to the argument measure.
  void enter_function(Parser::Function_declarationContext* ctx);
  void exit_function(Parser::Function_declarationContext* ctx);
  void read_filler(Parser::AnythingContext* ctx);
  void read_condition(antlr4::ParserRuleContext* ctx) { directives_.condition(ctx); }

  ScopeContexter class_scope_{"."};
  ScopeContexter function_scope_{"."};
  // The declarations that pushed a name onto function_scope_, innermost last.
  std::vector<const Parser::Function_declarationContext*> pushed_;
  // Directive lines outside every head: a head after one starts on the line below it.
  DirectiveLines directives_;

  using Self = CSharpMethodMicroListener;

 public:
  // The walk descends only where declarations can stand; names, headers, parameters, filler
  // tokens and conditional-block content hold none.
  using Walk = RuleSwitch<
      OnEnter<Parser::RuleAnything, &Self::read_filler>,
      OnEnter<Parser::RulePre_proc_top_level_start, &Self::read_condition>,
      OnEnter<Parser::RulePre_proc_open_branches, &Self::read_condition>,
      NamedScope<Parser::RuleClass_declaration, &Parser::Class_declarationContext::class_name, &Self::class_scope_>,
      Around<Parser::RuleFunction_declaration, &Self::enter_function, &Self::exit_function>,
      EntersOnly<Parser::RuleTranslationunit, Parser::RuleExpression, Parser::RuleNamespace_block,
                 Parser::RuleProperty_with_object_initialization, Parser::RuleFull_method_definition,
                 Parser::RuleExpression_body_definition, Parser::RuleExpression_function_body,
                 Parser::RuleFunction_body, Parser::RuleFunction_body_statement, Parser::RuleExpression_body_statement,
                 Parser::RuleLocal_function, Parser::RuleBlock_statement>>;
};

}  // namespace hotspots_lumora::languages
