#pragma once

// The walks of the Groovy grammars' trees: the function scan's, the argument measure's and the
// nesting measure's.

#include <string>

#include "GroovyBaseListener.h"
#include "GroovyMethodArgumentsBaseListener.h"
#include "GroovyMethodArgumentsLexer.h"
#include "GroovyMethodArgumentsParser.h"
#include "GroovyNestedComplexityBaseListener.h"
#include "GroovyNestedComplexityParser.h"
#include "GroovyParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/function_listener.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"

namespace hotspots_lumora::languages {

// The function scan of Groovy files: every function declaration the grammar finds at the top
// level, in a class or trait body or in an anonymous class body, in file order. A method of a
// top-level class keeps its bare name; only classes nested in classes qualify it
// ("Outer.Inner.run"). A name written as a string literal keeps its quotes. The text is the
// body between the braces, without line feeds; the lines run from the name to the closing
// brace. Where a function stands on its own lines, the reading of its parameters is handed
// over with it, so the argument measure does not parse the whole function again.
class GroovyMethodListener
    : public FunctionListener<GroovyMethodListener, generated::GroovyBaseListener, generated::GroovyParser> {
  void read(Parser::Function_declarationContext* ctx);
  std::string qualifiedMethodName(const std::string& name) const;
  // Where the parse had to recover, its reading of a function may not be the one the
  // function's lines give on their own.
  void keep_arguments(Parser::Function_declarationContext* ctx);

  ScopeContexter scopes_{"."};

  using Self = GroovyMethodListener;

 public:
  // The walk descends only where classes and functions can stand.
  using Walk = RuleSwitch<NamedScope<Parser::RuleClass_declaration, &Parser::Class_declarationContext::class_name,
                                     &Self::scopes_>,
                          OnEnter<Parser::RuleFunction_declaration, &Self::read>,
                          EntersOnly<Parser::RuleTranslationunit, Parser::RuleExpression,
                                     Parser::RuleProperty_with_object_initialization>>;
};

// The nesting of one Groovy function, from the GroovyNestedComplexity tree: if, else,
// switch, the loops and their conditions' '&&' and '||'. Single tokens, braceless bodies and
// the token runs of loop heads are not entered.
class GroovyNestedComplexityCounter
    : public NestingCounter<generated::GroovyNestedComplexityBaseListener, generated::GroovyNestedComplexityParser,
                            generated::GroovyNestedComplexityParser::RuleAnything,
                            generated::GroovyNestedComplexityParser::RulePlain_line,
                            generated::GroovyNestedComplexityParser::RuleFor_each_loop_part,
                            generated::GroovyNestedComplexityParser::RuleFor_loop_part> {};

}  // namespace hotspots_lumora::languages

namespace hotspots_lumora::languages::arguments {

// The formal arguments of a Groovy function, by their type names in source order: the type as
// written ("String", "int[]", "java.util.Map"), "dynamic" for a parameter without a type,
// "generic" for a generic type, "unknown" for a typed parameter whose type the parse lost.
// 'final' and default values are not read.
class GroovyMethodArgumentsExtractor
    : public ArgumentExtractor<GroovyMethodArgumentsExtractor, generated::GroovyMethodArgumentsBaseListener,
                               generated::GroovyMethodArgumentsParser> {
  void read(Parser::Fun_argContext* ctx) {
    if (auto* parameter = ctx->parameter(); parameter != nullptr) {
      auto* type = parameter->argument_type();
      arguments_.emplace_back(type != nullptr ? node_text(type) : "unknown");
    } else {
      arguments_.emplace_back(ctx->dynamic() != nullptr ? "dynamic" : "generic");
    }
  }

 public:
  // Only declarations, their parameter lists and parameters are entered.
  using Walk = RuleSwitch<
      OnEnter<Parser::RuleFun_arg, &GroovyMethodArgumentsExtractor::read>,
      EntersOnly<Parser::RuleSinglefunctionscope, Parser::RuleExpression, Parser::RuleFunction_declaration,
                 Parser::RuleFunction_definition_params_list, Parser::RuleFunction_definition_params_list_details>>;
};

// How the argument measure parses a function's lines.
inline auto groovy_argument_spec() {
  return parser_spec<generated::GroovyMethodArgumentsLexer, PredictingParser<generated::GroovyMethodArgumentsParser, TypedClosureSimulator>,
                     GroovyMethodArgumentsExtractor>(
      [](generated::GroovyMethodArgumentsParser& p) { return p.singlefunctionscope(); });
}

}  // namespace hotspots_lumora::languages::arguments
