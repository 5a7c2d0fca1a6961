#pragma once

// The parameters of Visual Basic members: each parameter written with As (in Sub, Function
// and Operator lists, Set parts and typed lambda parameters) stands as its type's text in
// lower case ("list(ofstring)", "system.string"); modifiers, the name and a default are not
// read, and a lambda parameter given by name alone counts nothing. A member's parameter
// written without As is an Object ("object").

#include "VisualBasicBaseListener.h"
#include "VisualBasicParser.h"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"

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
