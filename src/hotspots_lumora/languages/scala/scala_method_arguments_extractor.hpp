#pragma once

// The formal arguments of a Scala function, by their type names, over every parameter list
// (implicit ones included) in source order: a plain or dotted type as written, "complex" for a
// function, by-name, generic or tuple type, "unknown" for a parameter without a readable type.

#include "ScalaMethodArgumentsBaseListener.h"
#include "ScalaMethodArgumentsLexer.h"
#include "ScalaMethodArgumentsParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/languages/scala/scala_measure_lexers.hpp"

namespace hotspots_lumora::languages::arguments {

class ScalaMethodArgumentsExtractor
    : public ArgumentExtractor<ScalaMethodArgumentsExtractor, generated::ScalaMethodArgumentsBaseListener,
                               generated::ScalaMethodArgumentsParser> {
  void read(Parser::Fun_argContext* ctx);

  int depth_ = 0;

 public:
  // Only declarations, their parameter lists and parameters are entered.
  using Walk = RuleSwitch<Counted<Parser::RuleFunction_declaration, &ScalaMethodArgumentsExtractor::depth_>,
                          OnEnter<Parser::RuleFun_arg, &ScalaMethodArgumentsExtractor::read>,
                          EntersOnly<Parser::RuleSinglefunctionscope, Parser::RuleExpression, Parser::RuleFunction_args,
                                     Parser::RuleFunction_definition_params_list_details>>;
};

// The argument grammar's parser, with the engine's closures read from the ATN's type fields.
using ScalaArgumentsParser = PredictingParser<generated::ScalaMethodArgumentsParser, TypedClosureSimulator>;

// The argument grammar from its start rule, as the argument measure and the function scan run it.
inline auto scala_argument_spec() {
  return parser_spec<ScalaArgumentsLexer, ScalaArgumentsParser, ScalaMethodArgumentsExtractor>(
      [](generated::ScalaMethodArgumentsParser& p) { return p.singlefunctionscope(); });
}

}  // namespace hotspots_lumora::languages::arguments
