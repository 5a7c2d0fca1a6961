#pragma once

// The parameters of BrightScript functions, by type: a parameter written with As stands as its
// type's word characters as written ("String", "Object"); one without a type, with or without
// a default value, is "dynamic". The parameters of anonymous functions in a function body
// follow the function's own.

#include "BrightScriptBaseListener.h"
#include "BrightScriptParser.h"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"

namespace hotspots_lumora::languages::arguments {

class BrightScriptMethodArgumentsExtractor
    : public ArgumentExtractor<BrightScriptMethodArgumentsExtractor, generated::BrightScriptBaseListener,
                               generated::BrightScriptParser> {
  void read(Parser::Function_paramContext* ctx) { arguments_.emplace_back(word_type_name(ctx->data_type(), "dynamic")); }

 public:
  // A parameter holds no parameter, and single tokens, member accesses and closers hold none
  // either.
  using Walk =
      RuleSwitch<OnEnter<Parser::RuleFunction_param, &BrightScriptMethodArgumentsExtractor::read>,
                 Skips<Parser::RuleAnything, Parser::RuleMember_data, Parser::RuleFunction_footer,
                       Parser::RuleSub_routine_footer, Parser::RuleFunction_name, Parser::RuleFunction_return_type,
                       Parser::RuleClass_name, Parser::RuleGlobal_anonymous_function_variable_name>>;
};

}  // namespace hotspots_lumora::languages::arguments
