#pragma once

// The walks of the Go trees: the function scan's listener, the argument extractor, the
// cohesion listener and the counters of the complexity and nesting readings.

#include <string>
#include <vector>

#include "GoBaseListener.h"
#include "GoComplexityBaseListener.h"
#include "GoComplexityParser.h"
#include "GoMethodArgumentsBaseListener.h"
#include "GoMethodArgumentsParser.h"
#include "GoNestedComplexityBaseListener.h"
#include "GoNestedComplexityParser.h"
#include "GoParser.h"
#include "hotspots_lumora/languages/cohesion/cohesion_listener.hpp"
#include "hotspots_lumora/languages/front_end/function_listener.hpp"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

// The function scan of Go files: every top-level function and method declaration, named by
// its bare identifier (no receiver, no type parameters). Function literals are no declarations.
namespace hotspots_lumora::languages {

// The record of one declaration: name, lines from `func` to the body's closing brace, and the
// text of its scope (parameters, results and braced body) without line feeds. Nothing when
// error recovery left the declaration without its name or scope, or with either matching no
// token.
bool add_go_function(std::vector<FunctionDefinition>& functions, generated::GoParser::Function_declarationContext* ctx);

// The rules below which a walk by rule index can meet a declaration: only the root and its
// expressions hold them.
using GoDeclarationsBelow =
    EntersOnly<generated::GoParser::RuleTranslationunit, generated::GoParser::RuleExpression>;

class GoFunctionListener : public FunctionListener<GoFunctionListener, generated::GoBaseListener, generated::GoParser> {
  void read(Parser::Function_declarationContext* ctx) { add_go_function(functions_, ctx); }

 public:
  using Walk = RuleSwitch<OnEnter<Parser::RuleFunction_declaration, &GoFunctionListener::read>, GoDeclarationsBelow>;
};

}  // namespace hotspots_lumora::languages

// The parameters of one Go function, by type name. A name written without a type (the a of
// `a, b int`) waits for the type of the next parameter that has one; parameters of a
// function-typed parameter's own signature are not the function's.
namespace hotspots_lumora::languages::arguments {

class GoMethodArgumentsExtractor
    : public ArgumentExtractor<GoMethodArgumentsExtractor, generated::GoMethodArgumentsBaseListener,
                               generated::GoMethodArgumentsParser> {
  void read(Parser::Function_paramContext* ctx);
  void leave(Parser::Function_paramContext* /*ctx*/) {
    parameter_depth_ = parameter_depth_ > 0 ? parameter_depth_ - 1 : 0;
  }

 public:
  // The recorded descriptions, then one per name still waiting for a type.
  std::vector<ArgumentDescription> arguments() const;

  // Only the declaration is entered, to its parameter list; the parameters of a function-typed
  // parameter's signature lie below a parameter, and none is recorded.
  using Walk = RuleSwitch<
      Around<Parser::RuleFunction_param, &GoMethodArgumentsExtractor::read, &GoMethodArgumentsExtractor::leave, false>,
      EntersOnly<Parser::RuleSinglefunctionscope, Parser::RuleExpression, Parser::RuleFunction_declaration,
                 Parser::RuleFunction_scope, Parser::RuleFunction_definition_params_list,
                 Parser::RuleFunction_param_definition>>;

 private:
  void record_type(const std::string& type_name);
  std::vector<std::string> pending_parameters_;
  int parameter_depth_ = 0;
};

}  // namespace hotspots_lumora::languages::arguments

// The functions and fields of a Go file, for its cohesion: every top-level function and
// method declaration (as the function scan records it), and as fields the names of the
// package-level declarations the Go grammar reads (var names, names of a var group assigned
// with '=', top-level short declarations, constants with a one-word type). Names declared
// inside bodies are no fields.
namespace hotspots_lumora::languages::cohesion {

class GoCohesionPropertiesListener
    : public CohesionListener<GoCohesionPropertiesListener, generated::GoBaseListener, generated::GoParser> {
  void read_function(Parser::Function_declarationContext* ctx) { add_go_function(functions_.getFunctions(), ctx); }
  void read_field(Parser::Variable_nameContext* ctx) { add_field(node_text(ctx)); }

  using Self = GoCohesionPropertiesListener;

 public:
  // The walk descends only through top-level declarations.
  using Walk = RuleSwitch<OnEnter<Parser::RuleFunction_declaration, &Self::read_function>,
                          OnEnter<Parser::RuleVariable_name, &Self::read_field>,
                          Enters<Parser::RuleVariable_declarations, Parser::RuleSingle_variable,
                                 Parser::RuleConsecutive_variables, Parser::RuleConsecutive_variables_list,
                                 Parser::RuleMultiple_variables, Parser::RuleMultiple_variables_declaration_body,
                                 Parser::RuleVariable_init_shortcut, Parser::RuleConst_declaration>,
                          GoDeclarationsBelow>;
};

}  // namespace hotspots_lumora::languages::cohesion

// The counters of the Go complexity and nesting readings, walked over one function's text.
namespace hotspots_lumora::languages {

// The decisions of one Go text: one per `complexity` node of the GoComplexity tree (for, if,
// else, case, '&&', '||'). The 1 every function has of its own is added by the caller.
class GoComplexityCounter
    : public DecisionCounter<generated::GoComplexityBaseListener, generated::GoComplexityParser> {};

// The nesting of one Go function, from the GoNestedComplexity tree. Single tokens and for
// headers hold neither blocks nor counted operators and are not entered.
class GoNestedComplexityCounter
    : public NestingCounter<generated::GoNestedComplexityBaseListener, generated::GoNestedComplexityParser,
                            generated::GoNestedComplexityParser::RuleAnything,
                            generated::GoNestedComplexityParser::RuleFor_loop_condition> {};

}  // namespace hotspots_lumora::languages
