#pragma once

// The walks of the Swift trees: the function scan's listener, the argument extractor, the
// cohesion listener and the counters of the complexity and nesting readings, walked over one
// function's text.

#include <string>

#include "SwiftBaseListener.h"
#include "SwiftCohesionBaseListener.h"
#include "SwiftCohesionParser.h"
#include "SwiftComplexityBaseListener.h"
#include "SwiftComplexityParser.h"
#include "SwiftMethodArgumentsBaseListener.h"
#include "SwiftMethodArgumentsParser.h"
#include "SwiftNestedComplexityBaseListener.h"
#include "SwiftNestedComplexityParser.h"
#include "SwiftParser.h"
#include "hotspots_lumora/languages/cohesion/cohesion_listener.hpp"
#include "hotspots_lumora/languages/front_end/function_listener.hpp"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

// The function scan of Swift files: functions and initialisers at file level and in the bodies
// of classes, structures, enumerations and extensions, named by the enclosing type names
// joined with "." (an extension of Outer.Inner qualifies by Outer alone). Initialisers are
// named "init". A declaration that error recovery left without its name or scope is no
// function.
namespace hotspots_lumora::languages {

class SwiftFunctionListener
    : public FunctionListener<SwiftFunctionListener, generated::SwiftBaseListener, generated::SwiftParser> {
  void read_function(Parser::Function_declarationContext* ctx);
  void read_init(Parser::Init_declarationContext* ctx);
  void add(antlr4::ParserRuleContext* ctx, const std::string& bare_name, antlr4::ParserRuleContext* scope,
           FunctionDefinition::FunctionTypes kind = FunctionDefinition::FunctionTypes::Unknown);

  ScopeContexter class_scope_{"."};

  using Self = SwiftFunctionListener;

 public:
  // Declarations stand in the file, its expressions and type bodies; names, heads, single
  // tokens, function bodies and plain blocks hold none.
  using Walk =
      RuleSwitch<NamedScope<Parser::RuleClass_block, &Parser::Class_blockContext::class_name, &Self::class_scope_>,
                 OnEnter<Parser::RuleFunction_declaration, &Self::read_function>,
                 OnEnter<Parser::RuleInit_declaration, &Self::read_init>,
                 EntersOnly<Parser::RuleTranslationunit, Parser::RuleExpression, Parser::RuleComputed_property,
                            Parser::RuleProperty_statement, Parser::RuleProperty_block>>;
};

}  // namespace hotspots_lumora::languages

// The formal arguments of one Swift function or initialiser, by their type names: the words of
// a named type (a plain, optional, array, dictionary, generic or qualified one), "Unknown" for
// a function, tuple or parenthesised type.
namespace hotspots_lumora::languages::arguments {

class SwiftMethodArgumentsExtractor
    : public ArgumentExtractor<SwiftMethodArgumentsExtractor, generated::SwiftMethodArgumentsBaseListener,
                               generated::SwiftMethodArgumentsParser> {
  // Only the first declaration of the text is the function's: a later one stands in its body
  // or is another function sharing its lines.
  void enter_declaration(Parser::Function_declarationContext* /*ctx*/) { in_first_declaration_ = ++declarations_ == 1; }
  void exit_declaration(Parser::Function_declarationContext* /*ctx*/) { in_first_declaration_ = false; }
  void read(Parser::Function_parameterContext* ctx);

  int declarations_ = 0;
  bool in_first_declaration_ = false;

 public:
  // Only the parameter list holds parameters; a parameter's type holds no further parameter
  // (the types of a function type are not parameters). Single tokens, the name and the result
  // type are not entered.
  using Walk = RuleSwitch<
      Around<Parser::RuleFunction_declaration, &SwiftMethodArgumentsExtractor::enter_declaration,
             &SwiftMethodArgumentsExtractor::exit_declaration, &SwiftMethodArgumentsExtractor::in_first_declaration_>,
      OnEnter<Parser::RuleFunction_parameter, &SwiftMethodArgumentsExtractor::read>,
      EntersOnly<Parser::RuleSinglefunctionscope, Parser::RuleExpression, Parser::RuleFunction_scope,
                 Parser::RuleFunction_signature, Parser::RuleFunction_parameters,
                 Parser::RuleFunction_parameters_list>>;
};

}  // namespace hotspots_lumora::languages::arguments

// The functions and fields of a Swift file, for its cohesion: every function at file level
// and directly in a type body (all types of the file together, no qualification), and every
// 'var' or 'let' name declared directly in a type body. Initialisers are neither.
namespace hotspots_lumora::languages::cohesion {

class SwiftCohesionPropertiesListener
    : public CohesionListener<SwiftCohesionPropertiesListener, generated::SwiftCohesionBaseListener,
                              generated::SwiftCohesionParser> {
  void read_function(Parser::Function_declarationContext* ctx) {
    auto* name = ctx->function_name();
    auto* scope = ctx->function_scope();
    // The scope's own text: the lexer leaves no line feed inside a token.
    if (name != nullptr && scope != nullptr) functions_.add_function(ctx, node_text(name), node_text(scope));
  }
  void read_field(Parser::Variable_nameContext* ctx) { add_field(node_text(ctx)); }

  using Self = SwiftCohesionPropertiesListener;

 public:
  // Declarations and property names stand in the file, its expressions and type bodies; names,
  // heads, single tokens, blocks and the bodies of functions and initialisers hold none.
  using Walk = RuleSwitch<OnEnter<Parser::RuleVariable_name, &Self::read_field>,
                          OnEnter<Parser::RuleFunction_declaration, &Self::read_function>,
                          EntersOnly<Parser::RuleTranslationunit, Parser::RuleExpression, Parser::RuleClass_block,
                                     Parser::RuleClass_expression, Parser::RuleVariable_field>>;
};

}  // namespace hotspots_lumora::languages::cohesion

namespace hotspots_lumora::languages {

// The decisions of one Swift text: one per `complexity` node of the SwiftComplexity tree
// (for, while, catch, throw, if, case, '&&', '||'). The 1 every function has of its own is
// added by the caller.
class SwiftComplexityCounter
    : public DecisionCounter<generated::SwiftComplexityBaseListener, generated::SwiftComplexityParser> {};

// The nesting of Swift code, from the SwiftNestedComplexity tree: if, else, switch, for-in,
// while and repeat-while are constructs, the '&&' and '||' of their conditions the counted
// operators. Single tokens and the pattern of a for-in are not entered.
class SwiftNestedComplexityCounter
    : public NestingCounter<generated::SwiftNestedComplexityBaseListener,
                            generated::SwiftNestedComplexityParser,
                            generated::SwiftNestedComplexityParser::RuleAnything,
                            generated::SwiftNestedComplexityParser::RuleFor_each_loop_part> {};

}  // namespace hotspots_lumora::languages
