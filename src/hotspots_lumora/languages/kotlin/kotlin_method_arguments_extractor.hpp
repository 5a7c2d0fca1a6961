#pragma once

// The formal arguments of Kotlin functions, by their type names: a plain type name without
// its "?", any other type as written. The named parameters of a function type follow the
// parameter that holds them, whether all of its parameters are named or only some.

#include "KotlinBaseListener.h"
#include "KotlinParser.h"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"

namespace hotspots_lumora::languages::arguments {

class KotlinMethodArgumentsExtractor
    : public ArgumentExtractor<KotlinMethodArgumentsExtractor, generated::KotlinBaseListener, generated::KotlinParser> {
  void read_param(Parser::Function_paramContext* ctx) { add(ctx->parameter_name() != nullptr, ctx->parameter_type()); }
  // A function type whose parameters are only partly named ('(acc: R, T) -> R') reads its
  // named ones as one whose parameters are all named does; the unnamed ones are types alone.
  void read_type_param(Parser::Function_type_paramContext* ctx) {
    add(ctx->parameter_name() != nullptr, ctx->parameter_type());
  }
  void add(bool named, Parser::Parameter_typeContext* type);

 public:
  // Bodies, brace blocks and single tokens hold no parameters.
  using Walk = RuleSwitch<
      OnEnter<Parser::RuleFunction_param, &KotlinMethodArgumentsExtractor::read_param, true>,
      OnEnter<Parser::RuleFunction_type_param, &KotlinMethodArgumentsExtractor::read_type_param, true>,
      Skips<Parser::RuleFunction_body, Parser::RuleBlock_statement, Parser::RuleClass_name, Parser::RuleAnything,
            Parser::RuleProperty, Parser::RuleExpression_body, Parser::RuleReturn_type, Parser::RuleGeneric_modifier,
            Parser::RuleFunction_name, Parser::RuleParameter_annotation, Parser::RuleDefault_parameter_value>>;
};

}  // namespace hotspots_lumora::languages::arguments
