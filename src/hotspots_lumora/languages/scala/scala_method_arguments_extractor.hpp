#pragma once

// The formal arguments of a Scala function, by their type names, over every parameter list
// (implicit ones included) in source order: a plain or dotted type as written, "complex" for a
// function, by-name, generic or tuple type, "unknown" for a parameter without a readable type.

#include <vector>

#include "ScalaMethodArgumentsBaseListener.h"
#include "ScalaMethodArgumentsLexer.h"
#include "ScalaMethodArgumentsParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/arguments/argument_description.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/languages/scala/scala_measure_lexers.hpp"

namespace hotspots_lumora::languages::arguments {

class ScalaMethodArgumentsExtractor : public generated::ScalaMethodArgumentsBaseListener {
 public:
  using Parser = generated::ScalaMethodArgumentsParser;

  void enterFunction_declaration(Parser::Function_declarationContext* /*ctx*/) override { ++depth_; }
  void exitFunction_declaration(Parser::Function_declarationContext* /*ctx*/) override { --depth_; }
  void enterFun_arg(Parser::Fun_argContext* ctx) override;

  const std::vector<ArgumentDescription>& arguments() const { return arguments_; }

  // The walk by rule index: only declarations, their parameter lists and parameters are entered.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* ctx);

 private:
  int depth_ = 0;
  std::vector<ArgumentDescription> arguments_;
};

// The argument grammar's parser, with the engine's closures read from the ATN's type fields.
using ScalaArgumentsParser = PredictingParser<generated::ScalaMethodArgumentsParser, TypedClosureSimulator>;

// The argument grammar from its start rule, as the argument measure and the function scan run it.
inline auto scala_argument_spec() {
  return parser_spec<ScalaArgumentsLexer, ScalaArgumentsParser, ScalaMethodArgumentsExtractor>(
      [](generated::ScalaMethodArgumentsParser& p) { return p.singlefunctionscope(); });
}

}  // namespace hotspots_lumora::languages::arguments
