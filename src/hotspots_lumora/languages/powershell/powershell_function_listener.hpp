#pragma once

// The function scan of PowerShell scripts and modules. Five kinds of record: functions
// (`function Get-Answer { }`, named as written, scope prefix kept), the methods and
// constructors of classes (named by class and method, `Shape.Area`, a constructor by its
// class twice, `Shape.Shape`, as PowerShell names it), script blocks assigned
// to a variable (`$handler = { }`, named by the variable without its "$"), It blocks (named
// by their quoted description) and set-up and tear-down blocks (named by their keyword as
// written), the last two qualified by the descriptions of the enclosing Context blocks,
// joined with ".". Bodies are the body's tokens written back to back, braces included.

#include <cstddef>
#include <string>
#include <vector>

#include "PowerShellBaseListener.h"
#include "PowerShellParser.h"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"
#include "hotspots_lumora/languages/front_end/scope_contexter.hpp"

namespace hotspots_lumora::languages {

class PowerShellFunctionListener : public generated::PowerShellBaseListener {
 public:
  using Parser = generated::PowerShellParser;

  void enterFunction_declaration(Parser::Function_declarationContext* ctx) override;
  void enterNamed_script_block(Parser::Named_script_blockContext* ctx) override;
  void enterTest_fw_scope(Parser::Test_fw_scopeContext* ctx) override;
  void exitTest_fw_scope(Parser::Test_fw_scopeContext* ctx) override;
  void enterUnit_test(Parser::Unit_testContext* ctx) override;
  void enterUnit_test_fw_method(Parser::Unit_test_fw_methodContext* ctx) override;
  void enterClass_declaration(Parser::Class_declarationContext* ctx) override;
  void exitClass_declaration(Parser::Class_declarationContext* ctx) override;
  void enterClass_method(Parser::Class_methodContext* ctx) override;

  // Records a function named by the text of `name` over the node `declaration` (its first
  // and last tokens give the lines); nothing when error recovery left out the name or the
  // body.
  void addFunction(Parser::Function_nameContext* name, Parser::Function_bodyContext* body,
                   antlr4::ParserRuleContext* declaration);
  void addFunction(std::string name, Parser::Function_bodyContext* body, antlr4::ParserRuleContext* declaration,
                   FunctionDefinition::FunctionTypes kind = FunctionDefinition::FunctionTypes::Unknown);

  std::vector<FunctionDefinition>& getFunctions() { return functions_; }

  // Whether the parser had to recover: only a clean parse hands its arguments on.
  void note_syntax_errors(std::size_t count) { clean_parse_ = count == 0; }

  // The walk by rule index: records stand where top-level expressions are read (the top
  // level, top-level blocks and Context scopes); bodies are not entered.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* ctx);

 private:
  std::vector<FunctionDefinition> functions_;
  ScopeContexter test_scope_{"."};
  // The names of the classes being read, innermost last ("" where recovery left one out).
  std::vector<std::string> classes_;
  bool clean_parse_ = false;
};

// Whether a rule of the function-scan view can hold further top-level expressions, and so
// records: the walks of the function scan and of the cohesion descend only into these.
bool powershell_holds_expressions(std::size_t rule);

}  // namespace hotspots_lumora::languages
