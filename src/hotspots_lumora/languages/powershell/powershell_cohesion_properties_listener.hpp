#pragma once

// The functions and fields of a PowerShell file, for its cohesion. Functions: the declared
// functions and the script blocks assigned to variables, recorded as the function scan
// records them (It and set-up blocks are no functions here). Fields: the variables assigned
// where top-level code is read (the top level, top-level blocks and Context scopes), named
// as written with their "$", scope prefix and braces: $count, $script:count, ${count}.

#include <vector>

#include "PowerShellBaseListener.h"
#include "PowerShellParser.h"
#include "hotspots_lumora/languages/cohesion/field.hpp"
#include "hotspots_lumora/languages/function_definition.hpp"
#include "hotspots_lumora/languages/listener_text.hpp"
#include "hotspots_lumora/languages/powershell/powershell_function_listener.hpp"

namespace hotspots_lumora::languages::cohesion {

class PowerShellCohesionPropertiesListener : public generated::PowerShellBaseListener {
 public:
  using Parser = generated::PowerShellParser;

  void enterFunction_declaration(Parser::Function_declarationContext* ctx) override {
    if (auto* name = ctx->function_name(); name != nullptr) functions_.addFunction(name, ctx->function_body(), ctx);
  }
  void enterNamed_script_block(Parser::Named_script_blockContext* ctx) override {
    if (auto* name = ctx->function_name(); name != nullptr) functions_.addFunction(name, ctx->function_body(), ctx);
  }
  void enterGlobal_variable_name(Parser::Global_variable_nameContext* ctx) override {
    fields_.emplace_back(node_text(ctx), Field::Origin::instanceMember);
  }

  const std::vector<Field>& getFields() const { return fields_; }
  std::vector<FunctionDefinition>& getFunctions() { return functions_.getFunctions(); }

  // The walk by rule index: as the function scan's, plus the targets of assignments.
  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    switch (ctx->getRuleIndex()) {
      case Parser::RuleFunction_declaration:
        enterFunction_declaration(static_cast<Parser::Function_declarationContext*>(ctx));
        return false;
      case Parser::RuleNamed_script_block:
        enterNamed_script_block(static_cast<Parser::Named_script_blockContext*>(ctx));
        return false;
      case Parser::RuleGlobal_variable_name:
        enterGlobal_variable_name(static_cast<Parser::Global_variable_nameContext*>(ctx));
        return false;
      case Parser::RuleTest_fw_scope:
      case Parser::RuleGlobal_data_declaration:
        return true;
      default:
        return powershell_holds_expressions(ctx->getRuleIndex());
    }
  }
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  std::vector<Field> fields_;
  PowerShellFunctionListener functions_;
};

}  // namespace hotspots_lumora::languages::cohesion
