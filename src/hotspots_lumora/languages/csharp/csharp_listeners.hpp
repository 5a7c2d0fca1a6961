#pragma once

// The walks of the C# trees: the function scan's listener, the argument extractor and the
// cohesion listener.

#include <cstddef>
#include <string>
#include <vector>

#include "CSharpCohesionBaseListener.h"
#include "CSharpCohesionParser.h"
#include "CSharpMethodArgumentsBaseListener.h"
#include "CSharpMethodArgumentsParser.h"
#include "CSharpMicroBaseListener.h"
#include "CSharpMicroParser.h"
#include "hotspots_lumora/languages/cohesion/cohesion_listener.hpp"
#include "hotspots_lumora/languages/front_end/directive_lines.hpp"
#include "hotspots_lumora/languages/front_end/function_listener.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"

// The function scan of C# files: methods, constructors, finalizers, local functions and
// expression-bodied members. Local functions are qualified by the functions enclosing them;
// class and namespace names only decide which functions are constructors.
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

// The formal arguments of one C# function and of the local functions in its body, each with
// its type name as written (modifiers, nullable marks, array brackets and default values
// left out; generic and tuple types as "generic").
//
// The argument grammar and the function scan share their declaration rules, so the same
// reading serves the trees of both (`CSharpArgumentReading` over either parser).
namespace hotspots_lumora::languages::arguments {

// The reading over a tree of parser `P` (whose generated base listener is `BaseListener`).
template <class BaseListener, class P>
class CSharpArgumentReading : public ArgumentExtractor<CSharpArgumentReading<BaseListener, P>, BaseListener, P> {
  void read(typename P::Fun_argContext* ctx) {
    auto& arguments = this->arguments_;
    // A vararg method's `__arglist` is a parameter of its list, without a type of its own.
    if (ctx->ARGLIST() != nullptr) {
      arguments.emplace_back("__arglist");
      return;
    }
    auto* parameter = ctx->parameter();
    if (parameter == nullptr) {
      arguments.emplace_back("generic");  // a generic or a tuple type
      return;
    }
    auto* type = parameter->argument_type();
    auto* type_name = type != nullptr ? type->type_name() : nullptr;
    arguments.emplace_back(type_name != nullptr ? node_text(type_name) : std::string("unknown"));
  }

 public:
  // Single tokens, names, signatures and the inside of a parameter hold no parameter list;
  // bodies are entered, so a local function's parameters count after the function's own.
  using Walk = RuleSwitch<OnEnter<P::RuleFun_arg, &CSharpArgumentReading::read>,
                          Skips<P::RuleAnything, P::RuleFunction_name, P::RuleFunction_type_signature,
                                P::RuleGeneric_return_spec, P::RuleGeneric_type_constraints, P::RuleMember_init_list,
                                P::RuleAny_statement, P::RuleNew_object_expr, P::RuleLocal_function_return_type>>;
};

// The argument grammar's listener.
using CSharpMethodArgumentsExtractor =
    CSharpArgumentReading<generated::CSharpMethodArgumentsBaseListener, generated::CSharpMethodArgumentsParser>;

// The same reading of a function declaration in the function scan's tree.
using CSharpScannedArgumentsReader =
    CSharpArgumentReading<generated::CSharpMicroBaseListener, generated::CSharpMicroParser>;

}  // namespace hotspots_lumora::languages::arguments

// The functions and fields of the classes and structs of a C# file, for its cohesion.
// Constructors are left out; a member whose declaration starts with "get" or "set" and spans
// at most three lines counts as a field, as does a property with an accessor block.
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
