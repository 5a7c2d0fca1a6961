#pragma once

// The arguments of a PowerShell function: the parameters of the list after its name and of
// the param(...) blocks directly in its body (of a function, script block, It block or
// set-up block), in source order; a param(...) block inside a nested block of the body
// belongs to that block, not to the function. PowerShell parameters carry no type the
// measure reads, so each parameter's name (without "$") stands as its type name.

#include <vector>

#include "PowerShellBaseListener.h"
#include "PowerShellParser.h"
#include "hotspots_lumora/languages/arguments/argument_description.hpp"
#include "hotspots_lumora/languages/listener_text.hpp"

namespace hotspots_lumora::languages::arguments {

class PowerShellMethodArgumentsExtractor : public generated::PowerShellBaseListener {
 public:
  using Parser = generated::PowerShellParser;

  const std::vector<ArgumentDescription>& arguments() const { return arguments_; }

  void enterFunction_declaration(Parser::Function_declarationContext* /*ctx*/) override { ++function_depth_; }
  void exitFunction_declaration(Parser::Function_declarationContext* /*ctx*/) override { --function_depth_; }
  void enterNamed_script_block(Parser::Named_script_blockContext* /*ctx*/) override { ++function_depth_; }
  void exitNamed_script_block(Parser::Named_script_blockContext* /*ctx*/) override { --function_depth_; }
  void enterBlock_statement(Parser::Block_statementContext* /*ctx*/) override { ++block_depth_; }
  void exitBlock_statement(Parser::Block_statementContext* /*ctx*/) override { --block_depth_; }
  void enterFunction_param_name(Parser::Function_param_nameContext* ctx) override {
    if (belongsToEnclosingFunction()) arguments_.emplace_back(node_text(ctx));
  }

  // The walk by rule index: single tokens, attributes and default values hold no parameter.
  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    switch (ctx->getRuleIndex()) {
      case Parser::RuleFunction_declaration:
        enterFunction_declaration(static_cast<Parser::Function_declarationContext*>(ctx));
        return true;
      case Parser::RuleNamed_script_block:
        enterNamed_script_block(static_cast<Parser::Named_script_blockContext*>(ctx));
        return true;
      case Parser::RuleBlock_statement:
        enterBlock_statement(static_cast<Parser::Block_statementContext*>(ctx));
        return true;
      case Parser::RuleFunction_param_name:
        enterFunction_param_name(static_cast<Parser::Function_param_nameContext*>(ctx));
        return false;
      case Parser::RuleAnything:
      case Parser::RuleParam_meta_data_types:
      case Parser::RuleDefault_param_value:
      case Parser::RuleFunction_name:
      case Parser::RuleGlobal_data_declaration:
      case Parser::RuleContext_name:
      case Parser::RuleUnit_test_name:
      case Parser::RuleUnit_test_fw_method_name:
        return false;
      default:
        return true;
    }
  }
  void exit_rule(antlr4::ParserRuleContext* ctx) {
    switch (ctx->getRuleIndex()) {
      case Parser::RuleFunction_declaration:
        exitFunction_declaration(static_cast<Parser::Function_declarationContext*>(ctx));
        break;
      case Parser::RuleNamed_script_block:
        exitNamed_script_block(static_cast<Parser::Named_script_blockContext*>(ctx));
        break;
      case Parser::RuleBlock_statement:
        exitBlock_statement(static_cast<Parser::Block_statementContext*>(ctx));
        break;
      default:
        break;
    }
  }

 private:
  bool belongsToEnclosingFunction() const { return function_depth_ < 2 && block_depth_ == 0; }

  std::vector<ArgumentDescription> arguments_;
  int function_depth_ = 0;
  int block_depth_ = 0;
};

}  // namespace hotspots_lumora::languages::arguments
