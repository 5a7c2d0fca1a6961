#pragma once

// The formal arguments of one Apex function, each by its type name with every non-word
// character removed ("String[]" is "String", "Schema.SObjectType" is "SchemaSObjectType");
// generic types are "generic". The parameters of an object initialiser in the text count too.

#include "ApexBaseListener.h"
#include "ApexParser.h"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"

namespace hotspots_lumora::languages::arguments {

class ApexMethodArgumentsExtractor
    : public ArgumentExtractor<ApexMethodArgumentsExtractor, generated::ApexBaseListener, generated::ApexParser> {
  void read(Parser::Fun_argContext* ctx) {
    auto* parameter = ctx->parameter();
    arguments_.emplace_back(parameter == nullptr ? "generic" : word_type_name(parameter->argument_type(), "unknown"));
  }

 public:
  // Single tokens, names, signatures and bodies hold no parameter list.
  using Walk =
      RuleSwitch<OnEnter<Parser::RuleFun_arg, &ApexMethodArgumentsExtractor::read>,
                 Skips<Parser::RuleAnything, Parser::RuleVariable_name, Parser::RuleClass_name,
                       Parser::RuleFunction_type_signature, Parser::RuleFunction_name, Parser::RuleFunction_body,
                       Parser::RuleGetters_and_or_setter, Parser::RuleBlock_statement>>;
};

}  // namespace hotspots_lumora::languages::arguments
