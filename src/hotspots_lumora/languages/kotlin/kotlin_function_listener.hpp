#pragma once

// The function scan of Kotlin files: block, expression and `when`-bodied functions,
// initialiser blocks, secondary constructors and Spek tests, each named by the enclosing
// classes, objects and Spek groups joined with ".". A part that error recovery left out
// makes its construct contribute nothing.

#include <cstddef>
#include <vector>

#include "KotlinBaseListener.h"
#include "KotlinParser.h"
#include "hotspots_lumora/languages/front_end/function_listener.hpp"

namespace hotspots_lumora::languages {

class KotlinFunctionListener
    : public FunctionListener<KotlinFunctionListener, generated::KotlinBaseListener, generated::KotlinParser> {
  void read_declaration(Parser::Function_declarationContext* ctx) {
    if (add(ctx, ctx->function_name(), ctx->function_scope())) keep_arguments(ctx);
  }
  void read_expression(Parser::Function_expressionContext* ctx) {
    if (add(ctx, ctx->function_name(), ctx->expression_body())) keep_arguments(ctx);
  }
  void read_guarded(Parser::Guarded_function_expressionContext* ctx) {
    if (add(ctx, ctx->function_name(), ctx->full_body())) keep_arguments(ctx);
  }
  void read_init(Parser::Init_functionContext* ctx);
  void read_constructor(Parser::Constructor_functionContext* ctx);
  void read_test(Parser::Spek_testContext* ctx) { add(ctx, ctx->spek_test_name(), ctx->function_body()); }
  bool add(antlr4::ParserRuleContext* ctx, antlr4::tree::ParseTree* name, antlr4::tree::ParseTree* body);
  void add(antlr4::ParserRuleContext* ctx, std::string bare_name, antlr4::tree::ParseTree* body,
           FunctionDefinition::FunctionTypes kind = FunctionDefinition::FunctionTypes::Unknown);
  void keep_arguments(antlr4::ParserRuleContext* ctx);

  ScopeContexter class_scope_{"."};

  using Self = KotlinFunctionListener;

 public:
  // A parse that recovered from syntax errors hands no argument reading to the argument
  // measure: its tree may not be the one the function's lines give on their own.
  KotlinFunctionListener() { clean_parse_ = true; }

  // The walk descends only where declarations can stand (the file, items, class and Spek group
  // bodies, plain brace blocks); names, headers, properties, single tokens and function bodies
  // hold none. A group's name keeps its quotes or backquotes: it is how the test runner shows
  // it.
  using Walk =
      RuleSwitch<NamedScope<Parser::RuleClass_block, &Parser::Class_blockContext::class_name, &Self::class_scope_>,
                 NamedScope<Parser::RuleSpek_group, &Parser::Spek_groupContext::group_name, &Self::class_scope_>,
                 OnEnter<Parser::RuleFunction_declaration, &Self::read_declaration>,
                 OnEnter<Parser::RuleFunction_expression, &Self::read_expression>,
                 OnEnter<Parser::RuleGuarded_function_expression, &Self::read_guarded>,
                 OnEnter<Parser::RuleInit_function, &Self::read_init>,
                 OnEnter<Parser::RuleConstructor_function, &Self::read_constructor>,
                 OnEnter<Parser::RuleSpek_test, &Self::read_test>,
                 EntersOnly<Parser::RuleTranslationunit, Parser::RuleExpression, Parser::RuleClass_block_statement,
                            Parser::RuleData_class>>;
};

}  // namespace hotspots_lumora::languages
