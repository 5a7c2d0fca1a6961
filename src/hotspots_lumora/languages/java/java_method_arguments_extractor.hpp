#pragma once

// The formal arguments of one Java function, with their type and argument names.

#include "JavaMicroBaseListener.h"
#include "JavaMicroParser.h"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"

namespace hotspots_lumora::languages::arguments {

class JavaMethodArgumentsExtractor
    : public ArgumentExtractor<JavaMethodArgumentsExtractor, generated::JavaMicroBaseListener,
                               generated::JavaMicroParser> {
  void read(Parser::Fun_argContext* ctx);

 public:
  // Bodies and brace blocks hold no parameters.
  using Walk = RuleSwitch<OnEnter<Parser::RuleFun_arg, &JavaMethodArgumentsExtractor::read>,
                          Skips<Parser::RuleFunction_body, Parser::RuleBlock_statement>>;
};

}  // namespace hotspots_lumora::languages::arguments
