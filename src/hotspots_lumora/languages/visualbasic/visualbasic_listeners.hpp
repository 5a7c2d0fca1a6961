#pragma once

// The walks of the Visual Basic trees: the function scan's listener, the argument extractor and the
// cohesion listener.

#include <cstddef>
#include <string>

#include "VisualBasicBaseListener.h"
#include "VisualBasicParser.h"
#include "hotspots_lumora/languages/cohesion/cohesion_listener.hpp"
#include "hotspots_lumora/languages/front_end/function_listener.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"

// The function scan of Visual Basic files: every Sub, Function, Operator and Property block,
// named by the enclosing Class and Structure blocks joined with "." (a Module does not
// qualify names). The body is the text from the parameter list (or a property's As) to the
// last token before the block's End line. A part that error recovery left out makes its
// block contribute nothing.
namespace hotspots_lumora::languages {

// The rules that can hold a class, structure or member block: the file, its top-level
// constructs and class members, and the class and structure blocks themselves.
using VisualBasicDeclarationsBelow =
    EntersOnly<generated::VisualBasicParser::RuleTranslationunit, generated::VisualBasicParser::RuleExpression,
               generated::VisualBasicParser::RuleClass_declaration, generated::VisualBasicParser::RuleClass_expression,
               generated::VisualBasicParser::RuleStructure_declaration>;

class VisualBasicFunctionListener
    : public FunctionListener<VisualBasicFunctionListener, generated::VisualBasicBaseListener,
                              generated::VisualBasicParser> {
  // The name a class or structure block gives its members; none when error recovery made the
  // name up (a Class keyword with no name after it), so that no member is qualified by it.
  static Parser::Class_nameContext* scope_name(Parser::Class_nameContext* name) {
    return name != nullptr && !holds_conjured_token(name) ? name : nullptr;
  }
  template <class Block>
  void enter_block(Block* ctx) {
    if (auto* name = scope_name(ctx->class_name())) class_scope_.enterScope(node_text(name));
  }
  template <class Block>
  void exit_block(Block* ctx) {
    if (scope_name(ctx->class_name()) != nullptr) class_scope_.leaveScope();
  }
  // With no syntax error behind the tree, each member standing on lines of its own carries its
  // parameters (the argument measure reads this grammar too), so that measure needs no parse.
  void read(Parser::Function_declarationContext* ctx);

  ScopeContexter class_scope_{"."};

  using Self = VisualBasicFunctionListener;
  template <std::size_t Rule, class Block>
  using Scope = Around<Rule, &Self::enter_block<Block>, &Self::exit_block<Block>>;

 public:
  // The walk descends only where declarations can stand; member bodies hold none (lambdas are
  // part of the body).
  using Walk = RuleSwitch<Scope<Parser::RuleClass_declaration, Parser::Class_declarationContext>,
                          Scope<Parser::RuleStructure_declaration, Parser::Structure_declarationContext>,
                          OnEnter<Parser::RuleFunction_declaration, &Self::read>, VisualBasicDeclarationsBelow>;
};

}  // namespace hotspots_lumora::languages

// The parameters of Visual Basic members: each parameter written with As (in Sub, Function
// and Operator lists, Set parts and typed lambda parameters) stands as its type's text in
// lower case ("list(ofstring)", "system.string"); modifiers, the name and a default are not
// read, and a lambda parameter given by name alone counts nothing. A member's parameter
// written without As is an Object ("object").
namespace hotspots_lumora::languages::arguments {

class VisualBasicMethodArgumentsExtractor
    : public ArgumentExtractor<VisualBasicMethodArgumentsExtractor, generated::VisualBasicBaseListener,
                               generated::VisualBasicParser> {
  void read(Parser::Function_parameterContext* ctx);

 public:
  // A type written with a parameter list after it holds parameters of its own; single tokens,
  // names and lambda expressions hold none.
  using Walk = RuleSwitch<
      OnEnter<Parser::RuleFunction_parameter, &VisualBasicMethodArgumentsExtractor::read, true>,
      Skips<Parser::RuleAnything, Parser::RuleClass_name, Parser::RuleFunction_name, Parser::RuleInstance_variable_name,
            Parser::RulePlain_parameter_type, Parser::RuleDefault_parameter_value, Parser::RuleParameter_run,
            Parser::RuleSpecific_constraint, Parser::RuleSingle_lambda_body, Parser::RuleLambda_expression,
            Parser::RuleInterface_declaration>>;
};

}  // namespace hotspots_lumora::languages::arguments

// The functions and fields of a Visual Basic file, for its cohesion. Functions: the Sub,
// Function and Operator blocks by their bare names, except New, Finalize, Dispose and
// ToString (compared with case); their body is the scope text without line feeds. Fields:
// a property with Get or Set parts (as a plain accessor), and the names of the Dim lines and
// one-line properties of classes (as instance members).
namespace hotspots_lumora::languages::cohesion {

class VisualBasicCohesionPropertiesListener
    : public CohesionListener<VisualBasicCohesionPropertiesListener, generated::VisualBasicBaseListener,
                              generated::VisualBasicParser> {
  void read_function(Parser::Function_declarationContext* ctx);
  void read_variable(Parser::Instance_variable_nameContext* ctx) {
    if (auto* id = ctx->ID()) add_field(id->getText());
  }

  using Self = VisualBasicCohesionPropertiesListener;

 public:
  // Declarations and Dim lines stand only in the file, classes and structures; member bodies
  // hold neither.
  using Walk = RuleSwitch<OnEnter<Parser::RuleFunction_declaration, &Self::read_function>,
                          OnEnter<Parser::RuleInstance_variable_name, &Self::read_variable>,
                          Enters<Parser::RuleInstance_variables, Parser::RuleSimple_property,
                                 Parser::RuleInstance_variable, Parser::RuleInstance_variable_list>,
                          VisualBasicDeclarationsBelow>;
};

}  // namespace hotspots_lumora::languages::cohesion
