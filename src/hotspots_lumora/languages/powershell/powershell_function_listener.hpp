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
#include "hotspots_lumora/languages/front_end/function_listener.hpp"

namespace hotspots_lumora::languages {

// The rules where top-level expressions are read (the top level, top-level blocks and Context
// scopes).
using PowerShellExpressionsBelow =
    EntersOnly<generated::PowerShellParser::RuleTranslationunit, generated::PowerShellParser::RuleExpression,
               generated::PowerShellParser::RuleTest_code, generated::PowerShellParser::RuleGlobal_block_statement>;

class PowerShellFunctionListener
    : public FunctionListener<PowerShellFunctionListener, generated::PowerShellBaseListener,
                              generated::PowerShellParser> {
  void read_function(Parser::Function_declarationContext* ctx) {
    addFunction(ctx->function_name(), ctx->function_body(), ctx);
  }
  void read_script_block(Parser::Named_script_blockContext* ctx) {
    addFunction(ctx->function_name(), ctx->function_body(), ctx);
  }
  void read_test(Parser::Unit_testContext* ctx);
  void read_fw_method(Parser::Unit_test_fw_methodContext* ctx);

  ScopeContexter test_scope_{"."};
  // The names of the classes being read, innermost last ("" where recovery left one out).
  std::vector<std::string> classes_;

  using Self = PowerShellFunctionListener;

 public:
  // Records a function named by the text of `name` over the node `declaration` (its first
  // and last tokens give the lines); nothing when error recovery left out the name or the
  // body. Only a clean parse hands its arguments on.
  void addFunction(Parser::Function_nameContext* name, Parser::Function_bodyContext* body,
                   antlr4::ParserRuleContext* declaration);
  void addFunction(std::string name, Parser::Function_bodyContext* body, antlr4::ParserRuleContext* declaration,
                   FunctionDefinition::FunctionTypes kind = FunctionDefinition::FunctionTypes::Unknown);

  void enter_class(Parser::Class_declarationContext* ctx);
  void exit_class(Parser::Class_declarationContext* /*ctx*/) {
    if (!classes_.empty()) classes_.pop_back();
  }
  void read_method(Parser::Class_methodContext* ctx);

  // Records stand where top-level expressions are read, and are declared in a function's body
  // and its nested blocks as at the top level, in what a script block's body declares, and in
  // a method's body and the blocks of a class body; tests' bodies are not entered.
  using Walk =
      RuleSwitch<OnEnter<Parser::RuleFunction_declaration, &Self::read_function, true>,
                 OnEnter<Parser::RuleNamed_script_block, &Self::read_script_block, true>,
                 OnEnter<Parser::RuleUnit_test, &Self::read_test>,
                 OnEnter<Parser::RuleUnit_test_fw_method, &Self::read_fw_method>,
                 NamedScope<Parser::RuleTest_fw_scope, &Parser::Test_fw_scopeContext::context_name, &Self::test_scope_>,
                 Around<Parser::RuleClass_declaration, &Self::enter_class, &Self::exit_class>,
                 OnEnter<Parser::RuleClass_method, &Self::read_method, true>,
                 Enters<Parser::RuleFunction_body, Parser::RuleFunction_body_statement, Parser::RuleBlock_statement,
                        Parser::RuleClass_member>,
                 PowerShellExpressionsBelow>;
};

}  // namespace hotspots_lumora::languages
