#pragma once

// The walks of the Kotlin grammars' trees: the function scan's, the cohesion and argument
// measures' (one grammar) and the nesting measure's.

#include <cstddef>
#include <string>
#include <vector>

#include "KotlinBaseListener.h"
#include "KotlinNestedComplexityBaseListener.h"
#include "KotlinNestedComplexityParser.h"
#include "KotlinParser.h"
#include "hotspots_lumora/languages/cohesion/cohesion_listener.hpp"
#include "hotspots_lumora/languages/front_end/function_listener.hpp"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

// The function scan of Kotlin files: block, expression and `when`-bodied functions,
// initialiser blocks, secondary constructors and Spek tests, each named by the enclosing
// classes, objects and Spek groups joined with ".". A part that error recovery left out
// makes its construct contribute nothing.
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

// The nesting of Kotlin code, from the KotlinNestedComplexity tree: if, else, when and the
// loops are constructs, the '&&' and '||' of their conditions the counted operators. Single
// tokens and one-token bodies are not entered.
class KotlinNestedComplexityCounter
    : public NestingCounter<generated::KotlinNestedComplexityBaseListener,
                            generated::KotlinNestedComplexityParser,
                            generated::KotlinNestedComplexityParser::RuleAnything,
                            generated::KotlinNestedComplexityParser::RulePlain_line> {};

}  // namespace hotspots_lumora::languages

namespace hotspots_lumora::languages::cohesion {

// The functions and fields of a Kotlin file, for its cohesion. Block-bodied functions and
// functions whose body is a `when` are functions; properties and expression-bodied
// functions are fields that the functions may use.
class KotlinCohesionPropertiesListener
    : public CohesionListener<KotlinCohesionPropertiesListener, generated::KotlinBaseListener,
                              generated::KotlinParser> {
  // A tree that error recovery left without a part this grammar always builds (the body of
  // a function, the name or body of a `when` function) throws std::runtime_error: the
  // file's cohesion then fails instead of being measured on a guess.
  void read_declaration(Parser::Function_declarationContext* ctx);
  void read_guarded(Parser::Guarded_function_expressionContext* ctx);
  void close_function(antlr4::ParserRuleContext* /*ctx*/) {
    if (!open_functions_.empty()) open_functions_.pop_back();
  }
  void read_expression(Parser::Function_expressionContext* ctx);
  void read_property(Parser::Property_nameContext* ctx) { add_field_of(ctx, node_text(ctx)); }
  void record(antlr4::ParserRuleContext* ctx, std::string name, Parser::Full_bodyContext* body);
  void add_field_of(antlr4::ParserRuleContext* ctx, std::string name) {
    add_field(std::move(name));
    field_lines_.push_back(static_cast<int>(ctx->getStart()->getLine()));
  }

  std::vector<std::string> open_functions_;
  std::vector<int> field_lines_;

  using Self = KotlinCohesionPropertiesListener;

 public:
  // The line each field is named on, in the order of getFields().
  const std::vector<int>& getFieldLines() const { return field_lines_; }

  // The walk descends only where declarations and property names can stand; names, headers,
  // single tokens and the bodies of functions, tests, initialisers and constructors hold
  // neither functions nor properties.
  using Walk =
      RuleSwitch<OnEnter<Parser::RuleProperty_name, &Self::read_property, true>,
                 Around<Parser::RuleFunction_declaration, &Self::read_declaration, &Self::close_function, false>,
                 Around<Parser::RuleGuarded_function_expression, &Self::read_guarded, &Self::close_function, false>,
                 OnEnter<Parser::RuleFunction_expression, &Self::read_expression>,
                 EntersOnly<Parser::RuleTranslationunit, Parser::RuleExpression, Parser::RuleClass_block,
                            Parser::RuleClass_block_statement, Parser::RuleSpek_group, Parser::RuleData_class,
                            Parser::RuleProperty, Parser::RuleExtension_property_name>>;
};

}  // namespace hotspots_lumora::languages::cohesion

namespace hotspots_lumora::languages::arguments {

// The formal arguments of Kotlin functions, by their type names: a plain type name without
// its "?", any other type as written. The named parameters of a function type follow the
// parameter that holds them, whether all of its parameters are named or only some.
class KotlinMethodArgumentsExtractor
    : public ArgumentExtractor<KotlinMethodArgumentsExtractor, generated::KotlinBaseListener, generated::KotlinParser> {
  void read_param(Parser::Function_paramContext* ctx) { add(ctx->parameter_name() != nullptr, ctx->parameter_type()); }
  // A function type whose parameters are only partly named ('(acc: R, T) -> R') reads its
  // named ones as one whose parameters are all named does; the unnamed ones are types alone.
  void read_type_param(Parser::Function_type_paramContext* ctx) {
    add(ctx->parameter_name() != nullptr, ctx->parameter_type());
  }
  void add(bool named, Parser::Parameter_typeContext* type);

 public:
  // Bodies, brace blocks and single tokens hold no parameters.
  using Walk = RuleSwitch<
      OnEnter<Parser::RuleFunction_param, &KotlinMethodArgumentsExtractor::read_param, true>,
      OnEnter<Parser::RuleFunction_type_param, &KotlinMethodArgumentsExtractor::read_type_param, true>,
      Skips<Parser::RuleFunction_body, Parser::RuleBlock_statement, Parser::RuleClass_name, Parser::RuleAnything,
            Parser::RuleProperty, Parser::RuleExpression_body, Parser::RuleReturn_type, Parser::RuleGeneric_modifier,
            Parser::RuleFunction_name, Parser::RuleParameter_annotation, Parser::RuleDefault_parameter_value>>;
};

}  // namespace hotspots_lumora::languages::arguments
