#pragma once

// The formal arguments of one Swift function or initialiser, by their type names: the words of
// a named type (a plain, optional, array, dictionary, generic or qualified one), "Unknown" for
// a function, tuple or parenthesised type.

#include "SwiftMethodArgumentsBaseListener.h"
#include "SwiftMethodArgumentsParser.h"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"

namespace hotspots_lumora::languages::arguments {

class SwiftMethodArgumentsExtractor
    : public ArgumentExtractor<SwiftMethodArgumentsExtractor, generated::SwiftMethodArgumentsBaseListener,
                               generated::SwiftMethodArgumentsParser> {
  // Only the first declaration of the text is the function's: a later one stands in its body
  // or is another function sharing its lines.
  void enter_declaration(Parser::Function_declarationContext* /*ctx*/) { in_first_declaration_ = ++declarations_ == 1; }
  void exit_declaration(Parser::Function_declarationContext* /*ctx*/) { in_first_declaration_ = false; }
  void read(Parser::Function_parameterContext* ctx);

  int declarations_ = 0;
  bool in_first_declaration_ = false;

 public:
  // Only the parameter list holds parameters; a parameter's type holds no further parameter
  // (the types of a function type are not parameters). Single tokens, the name and the result
  // type are not entered.
  using Walk = RuleSwitch<
      Around<Parser::RuleFunction_declaration, &SwiftMethodArgumentsExtractor::enter_declaration,
             &SwiftMethodArgumentsExtractor::exit_declaration, &SwiftMethodArgumentsExtractor::in_first_declaration_>,
      OnEnter<Parser::RuleFunction_parameter, &SwiftMethodArgumentsExtractor::read>,
      EntersOnly<Parser::RuleSinglefunctionscope, Parser::RuleExpression, Parser::RuleFunction_scope,
                 Parser::RuleFunction_signature, Parser::RuleFunction_parameters,
                 Parser::RuleFunction_parameters_list>>;
};

}  // namespace hotspots_lumora::languages::arguments
