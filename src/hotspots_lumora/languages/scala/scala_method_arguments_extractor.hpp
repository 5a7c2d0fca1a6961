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

// The argument grammar's predictions. Every def's signature is parsed on its own, a short text
// of new token sequences each time, so the engine built fresh prediction states at almost every
// decision of every signature (over a tenth of a Scala review). Those that the next token
// settles are answered from the grammar's tables in the fast stage; the engine, without its
// type casts, predicts the rest, but for one: whether a `def` begins a declaration.
//
// A declaration's parts after its name are all optional and its last one takes any tokens,
// so where a name follows the `def`, the declaration's reading goes on to the end of the text,
// as the plain token's does. The engine read the whole signature to find that; its choice
// between readings that both fit is the first one, the declaration.
class ScalaArgumentPredictions : public TokenTablePredictions {
 public:
  ScalaArgumentPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn, std::vector<antlr4::dfa::DFA>& dfa,
                           antlr4::atn::PredictionContextCache& cache);

 private:
  bool prepare(const std::vector<std::size_t>& /*types*/) override { return declaration_ != kNoDecision; }
  std::size_t own_prediction(std::size_t index, std::size_t decision,
                             antlr4::ParserRuleContext* /*outer_context*/) override;

  std::size_t declaration_ = kNoDecision;  // `expression`, whose first alternative is a declaration
};

class ScalaArgumentsParser : public PredictingParser<generated::ScalaMethodArgumentsParser, ScalaArgumentPredictions> {
 public:
  using PredictingParser::PredictingParser;
};

// The argument grammar from its start rule, as the argument measure and the function scan run it.
inline auto scala_argument_spec() {
  return parser_spec<ScalaArgumentsLexer, ScalaArgumentsParser, ScalaMethodArgumentsExtractor>(
      [](generated::ScalaMethodArgumentsParser& p) { return p.singlefunctionscope(); });
}

}  // namespace hotspots_lumora::languages::arguments
