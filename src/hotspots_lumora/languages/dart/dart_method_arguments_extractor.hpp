#pragma once

// The parameter types of one Dart function, read from its signature: the text of every
// `finalConstVarOrType` (keyword included: `final int x` gives "finalint") and of every
// field-initialising parameter (`this.x`, `super.key`), "Function" for a parameter of a
// 'Function' type, without a trailing '?', and "dynamic" for an untyped parameter of the
// function's own lists ('add(a, b)', '[a]', '{a}'); the typed parameters inside a function-typed
// return type or parameter count too.

#include "Dart2BaseListener.h"
#include "Dart2Parser.h"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"

namespace hotspots_lumora::languages::arguments {

class Dart2MethodArgumentsExtractor
    : public ArgumentExtractor<Dart2MethodArgumentsExtractor, generated::Dart2BaseListener, generated::Dart2Parser> {
  void enter_function(antlr4::ParserRuleContext* /*ctx*/) { inside_function_ = true; }
  void exit_function(antlr4::ParserRuleContext* /*ctx*/) { inside_function_ = false; }
  void record(antlr4::ParserRuleContext* ctx);
  void read_function_typed(Parser::FunctionFormalParameterContext* ctx);
  void read_untyped(Parser::SimpleFormalParameterContext* ctx);

  bool inside_function_ = false;

  using Self = Dart2MethodArgumentsExtractor;
  template <std::size_t Rule>
  using Function = Around<Rule, &Self::enter_function, &Self::exit_function>;

 public:
  // The signature is entered in full, the body (a run of tokens) not.
  using Walk = RuleSwitch<Function<Parser::RuleClassMemberFunction>, Function<Parser::RuleTopLevelFunctionDeclaration>,
                          OnEnter<Parser::RuleFieldFormalParameter, &Self::record, true>,
                          OnEnter<Parser::RuleFinalConstVarOrType, &Self::record, true>,
                          OnEnter<Parser::RuleFunctionFormalParameter, &Self::read_function_typed, true>,
                          OnEnter<Parser::RuleSimpleFormalParameter, &Self::read_untyped, true>,
                          Skips<Parser::RuleFunctionBody, Parser::RuleIdentifier>>;
};

}  // namespace hotspots_lumora::languages::arguments
