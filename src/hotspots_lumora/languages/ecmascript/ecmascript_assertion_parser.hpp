#pragma once

// The assertion parser of JavaScript, TypeScript and Vue test bodies: the generated parser,
// with the decisions the next token settles answered from the grammar's next-token sets. A
// body's every token is a choice between an assertion run and a plain token, and only the
// assertion words can start a run: every other token is a plain one without a look at the
// prediction states. The other decisions, and the full-context stage, stay the engine's, so
// the trees are the grammar's.

#include <cstddef>
#include <vector>

#include "EcmaScriptConsecutiveAssertionsParser.h"
#include "hotspots_lumora/languages/predicting_parser.hpp"

namespace hotspots_lumora::languages {

class EcmaScriptAssertionPredictions : public TokenTablePredictions {
 public:
  EcmaScriptAssertionPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn,
                                 std::vector<antlr4::dfa::DFA>& dfa, antlr4::atn::PredictionContextCache& cache)
      : TokenTablePredictions(parser, atn, dfa, cache) {
    answer_first_token_decisions();
  }

 private:
  bool prepare(const std::vector<std::size_t>& /*types*/) override { return true; }
  std::size_t own_prediction(std::size_t /*index*/, std::size_t /*decision*/,
                             antlr4::ParserRuleContext* /*outer_context*/) override {
    return 0;
  }
};

class EcmaScriptAssertionParser
    : public PredictingParser<generated::EcmaScriptConsecutiveAssertionsParser, EcmaScriptAssertionPredictions> {
 public:
  using PredictingParser::PredictingParser;
};

}  // namespace hotspots_lumora::languages
