#pragma once

// The function scan of Kotlin files: block, expression and `when`-bodied functions,
// initialiser blocks, secondary constructors and Spek tests, each named by the enclosing
// classes, objects and Spek groups joined with ".". A part that error recovery left out
// makes its construct contribute nothing.

#include <cstddef>
#include <vector>

#include "KotlinBaseListener.h"
#include "KotlinParser.h"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"
#include "hotspots_lumora/languages/front_end/scope_contexter.hpp"

namespace hotspots_lumora::languages {

class KotlinFunctionListener : public generated::KotlinBaseListener {
 public:
  using Parser = generated::KotlinParser;

  void enterClass_block(Parser::Class_blockContext* ctx) override;
  void exitClass_block(Parser::Class_blockContext* ctx) override;
  void enterSpek_group(Parser::Spek_groupContext* ctx) override;
  void exitSpek_group(Parser::Spek_groupContext* ctx) override;
  void enterFunction_declaration(Parser::Function_declarationContext* ctx) override;
  void enterFunction_expression(Parser::Function_expressionContext* ctx) override;
  void enterGuarded_function_expression(Parser::Guarded_function_expressionContext* ctx) override;
  void enterInit_function(Parser::Init_functionContext* ctx) override;
  void enterConstructor_function(Parser::Constructor_functionContext* ctx) override;
  void enterSpek_test(Parser::Spek_testContext* ctx) override;

  std::vector<FunctionDefinition>& getFunctions() { return functions_; }

  // A parse that recovered from syntax errors hands no argument reading to the argument
  // measure: its tree may not be the one the function's lines give on their own.
  void note_syntax_errors(std::size_t count) { clean_parse_ = count == 0; }

  // The walk by rule index: descends only where declarations can stand (the file, items,
  // class and Spek group bodies, plain brace blocks); function bodies hold none.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* ctx);

 private:
  void add(antlr4::ParserRuleContext* ctx, antlr4::tree::ParseTree* name, antlr4::tree::ParseTree* body);
  void add(antlr4::ParserRuleContext* ctx, std::string bare_name, antlr4::tree::ParseTree* body,
           FunctionDefinition::FunctionTypes kind = FunctionDefinition::FunctionTypes::Unknown);
  void keep_arguments(antlr4::ParserRuleContext* ctx);

  std::vector<FunctionDefinition> functions_;
  ScopeContexter class_scope_{"."};
  bool clean_parse_ = true;
};

}  // namespace hotspots_lumora::languages
