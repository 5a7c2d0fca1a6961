#pragma once

// The formal arguments of a Groovy function, by their type names in source order: the type as
// written ("String", "int[]", "java.util.Map"), "dynamic" for a parameter without a type,
// "generic" for a generic type, "unknown" for a typed parameter whose type the parse lost.
// 'final' and default values are not read.

#include <vector>

#include "GroovyMethodArgumentsBaseListener.h"
#include "GroovyMethodArgumentsLexer.h"
#include "GroovyMethodArgumentsParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/arguments/argument_description.hpp"
#include "hotspots_lumora/languages/groovy/groovy_lexers.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"

namespace hotspots_lumora::languages::arguments {

class GroovyMethodArgumentsExtractor : public generated::GroovyMethodArgumentsBaseListener {
 public:
  using Parser = generated::GroovyMethodArgumentsParser;

  void enterFun_arg(Parser::Fun_argContext* ctx) override;

  const std::vector<ArgumentDescription>& arguments() const { return arguments_; }

  // The walk by rule index: only declarations, their parameter lists and parameters are entered.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  std::vector<ArgumentDescription> arguments_;
};

// How the argument measure parses a function's lines.
inline auto groovy_argument_spec() {
  return parser_spec<generated::GroovyMethodArgumentsLexer, PredictingParser<generated::GroovyMethodArgumentsParser, TypedClosureSimulator>,
                     GroovyMethodArgumentsExtractor>(
      [](generated::GroovyMethodArgumentsParser& p) { return p.singlefunctionscope(); });
}

}  // namespace hotspots_lumora::languages::arguments
