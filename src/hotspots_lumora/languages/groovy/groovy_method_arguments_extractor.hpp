#pragma once

// The formal arguments of a Groovy function, by their type names in source order: the type as
// written ("String", "int[]", "java.util.Map"), "dynamic" for a parameter without a type,
// "generic" for a generic type, "unknown" for a typed parameter whose type the parse lost.
// 'final' and default values are not read.

#include "GroovyMethodArgumentsBaseListener.h"
#include "GroovyMethodArgumentsLexer.h"
#include "GroovyMethodArgumentsParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/groovy/groovy_lexers.hpp"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"

namespace hotspots_lumora::languages::arguments {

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
