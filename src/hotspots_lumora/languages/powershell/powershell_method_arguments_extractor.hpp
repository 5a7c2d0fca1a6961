#pragma once

// The arguments of a PowerShell function: the parameters of the list after its name and of
// the param(...) blocks directly in its body (of a function, script block, It block or
// set-up block), in source order; a param(...) block inside a nested block of the body
// belongs to that block, not to the function. A function's parameters carry no type the
// measure reads, so each parameter's name (without "$") stands as its type name. A class
// method's parameters are typed (`[int] $k`): the type in its brackets names it, beside the
// parameter's name; an untyped one is named as a function's.

#include <string>
#include <vector>

#include "PowerShellBaseListener.h"
#include "PowerShellParser.h"
#include "hotspots_lumora/languages/arguments/argument_description.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages::arguments {

class PowerShellMethodArgumentsExtractor : public generated::PowerShellBaseListener {
 public:
  using Parser = generated::PowerShellParser;

  const std::vector<ArgumentDescription>& arguments() const { return arguments_; }
  // Whether the text declared a function, test block or method (whose arguments these are),
  // and whether a method among them.
  bool declares() const { return declares_; }
  bool declares_method() const { return declares_method_; }

  void enterFunction_declaration(Parser::Function_declarationContext* /*ctx*/) override { ++function_depth_; }
  void exitFunction_declaration(Parser::Function_declarationContext* /*ctx*/) override { --function_depth_; }
  void enterNamed_script_block(Parser::Named_script_blockContext* /*ctx*/) override { ++function_depth_; }
  void exitNamed_script_block(Parser::Named_script_blockContext* /*ctx*/) override { --function_depth_; }
  void enterBlock_statement(Parser::Block_statementContext* /*ctx*/) override { ++block_depth_; }
  void exitBlock_statement(Parser::Block_statementContext* /*ctx*/) override { --block_depth_; }
  void enterFunction_param_name(Parser::Function_param_nameContext* ctx) override {
    // A method's and a class's names are read with the rule of parameter names; a method's
    // parameter is read whole, with its type.
    if (!belongsToEnclosingFunction()) return;
    const std::size_t owner = ctx->parent == nullptr ? 0 : static_cast<antlr4::ParserRuleContext*>(ctx->parent)->getRuleIndex();
    if (owner == Parser::RuleClass_method || owner == Parser::RuleClass_name) return;
    if (in_method_ && owner == Parser::RuleFunction_param) return;
    arguments_.emplace_back(node_text(ctx));
  }

  void enterClass_method(Parser::Class_methodContext* /*ctx*/) override {
    if (function_depth_++ == 0) in_method_ = true;
  }
  void exitClass_method(Parser::Class_methodContext* /*ctx*/) override {
    if (--function_depth_ == 0) in_method_ = false;
  }
  void enterFunction_param(Parser::Function_paramContext* ctx) override {
    auto* name = ctx->function_param_name();
    if (!in_method_ || name == nullptr || !belongsToEnclosingFunction()) return;
    if (auto* type = type_of(ctx)) {
      const std::string text = node_text(type);
      arguments_.emplace_back(text.substr(1, text.size() - 2), node_text(name));
    } else {
      arguments_.emplace_back(node_text(name));
    }
  }

  // The walk by rule index: single tokens, attributes and default values hold no parameter.
  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    switch (ctx->getRuleIndex()) {
      case Parser::RuleFunction_declaration:
        declares_ = true;
        enterFunction_declaration(static_cast<Parser::Function_declarationContext*>(ctx));
        return true;
      case Parser::RuleNamed_script_block:
        declares_ = true;
        enterNamed_script_block(static_cast<Parser::Named_script_blockContext*>(ctx));
        return true;
      case Parser::RuleUnit_test:
      case Parser::RuleUnit_test_fw_method:
        declares_ = true;
        return true;
      case Parser::RuleClass_method:
        declares_ = declares_method_ = true;
        enterClass_method(static_cast<Parser::Class_methodContext*>(ctx));
        return true;
      // A method's parameter whole, with its type; a function's by its name below.
      case Parser::RuleFunction_param:
        if (!in_method_) return true;
        enterFunction_param(static_cast<Parser::Function_paramContext*>(ctx));
        return false;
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
      case Parser::RuleClass_name:
      case Parser::RuleClass_base:
      case Parser::RuleClass_property:
      case Parser::RuleBase_constructor_call:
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
      case Parser::RuleClass_method:
        exitClass_method(static_cast<Parser::Class_methodContext*>(ctx));
        break;
      default:
        break;
    }
  }

 private:
  bool belongsToEnclosingFunction() const { return function_depth_ < 2 && block_depth_ == 0; }

  // The parameter's type: the last of its brackets that is no attribute ([ValidateNotNull()]
  // holds a parenthesis), or nothing.
  static Parser::Param_meta_data_typeContext* type_of(Parser::Function_paramContext* ctx) {
    auto* types = ctx->param_meta_data_types();
    if (types == nullptr) return nullptr;
    const auto all = types->param_meta_data_type();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
      const std::string text = node_text(*it);
      if (text.size() > 2 && text.find('(') == std::string::npos) return *it;
    }
    return nullptr;
  }

  std::vector<ArgumentDescription> arguments_;
  int function_depth_ = 0;
  int block_depth_ = 0;
  // Whether the outermost declaration being read is a class method.
  bool in_method_ = false;
  bool declares_ = false;
  bool declares_method_ = false;
};

}  // namespace hotspots_lumora::languages::arguments
