#pragma once

// The arguments of Tcl procedures, methods and constructors: each parameter name as written
// (a defaulted parameter by its name alone). Tcl declares no types, so the name stands as the
// type name; it is never primitive.

#include <string>
#include <vector>

#include "TclBaseListener.h"
#include "TclParser.h"
#include "hotspots_lumora/languages/arguments/argument_description.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages::arguments {

class TclMethodArgumentsExtractor : public generated::TclBaseListener {
 public:
  using Parser = generated::TclParser;

  const std::vector<ArgumentDescription>& arguments() const { return arguments_; }

  void enterFunction_param_name(Parser::Function_param_nameContext* ctx) override {
    std::string name = node_text(ctx);
    // A quoted name is the name without its quotes.
    if (ctx->STRING() != nullptr && name.size() >= 2) name = name.substr(1, name.size() - 2);
    arguments_.emplace_back(name);
  }

  // The walk by rule index: parameters stand in the argument lists of declarations, which
  // stand where declarations may; bodies, comments and single tokens hold none.
  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    switch (ctx->getRuleIndex()) {
      case Parser::RuleFunction_param_name:
        enterFunction_param_name(static_cast<Parser::Function_param_nameContext*>(ctx));
        return false;
      case Parser::RuleTranslationunit:
      case Parser::RuleExpression:
      case Parser::RuleClass_declaration:
      case Parser::RuleGlobal_block:
      case Parser::RuleProcedure:
      case Parser::RuleMethod:
      case Parser::RuleMethod_args:
      case Parser::RuleConstructor:
      case Parser::RuleProc_args:
      case Parser::RuleFunction_param:
      case Parser::RuleFunction_param_with_default_value:
        return true;
      default:
        return false;
    }
  }
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  std::vector<ArgumentDescription> arguments_;
};

}  // namespace hotspots_lumora::languages::arguments
