#pragma once

// The parameters of one Go function, by type name. A name written without a type (the a of
// `a, b int`) waits for the type of the next parameter that has one; parameters of a
// function-typed parameter's own signature are not the function's.

#include <string>
#include <vector>

#include "GoMethodArgumentsBaseListener.h"
#include "GoMethodArgumentsParser.h"
#include "hotspots_lumora/languages/arguments/argument_description.hpp"

namespace hotspots_lumora::languages::arguments {

class GoMethodArgumentsExtractor : public generated::GoMethodArgumentsBaseListener {
 public:
  using Parser = generated::GoMethodArgumentsParser;

  void enterFunction_param(Parser::Function_paramContext* ctx) override;
  void exitFunction_param(Parser::Function_paramContext* ctx) override;

  // The recorded descriptions, then one per name still waiting for a type.
  std::vector<ArgumentDescription> arguments() const;

  // The walk by rule index: descends only through the declaration to its parameter list.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* ctx);

 private:
  void record_type(const std::string& type_name);

  std::vector<ArgumentDescription> arguments_;
  std::vector<std::string> pending_parameters_;
  int parameter_depth_ = 0;
};

}  // namespace hotspots_lumora::languages::arguments
