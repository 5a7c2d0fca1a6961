#pragma once

// The parameters of one Go function, by type name. A name written without a type (the a of
// `a, b int`) waits for the type of the next parameter that has one; parameters of a
// function-typed parameter's own signature are not the function's.

#include <string>
#include <vector>

#include "GoMethodArgumentsBaseListener.h"
#include "GoMethodArgumentsParser.h"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"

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
