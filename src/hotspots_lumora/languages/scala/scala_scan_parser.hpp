#pragma once

// The Scala function-scan grammar with its prediction at `class`, `object` and `trait` answered
// from the tokens where the answer is plain from them.
//
// Each of those words can begin a class scope or be taken as a plain token, with the header
// and the body after it read as plain tokens and a block. Both readings hold the same tokens up
// to the scope's closing brace and meet again there, so the fast stage read every class,
// object and trait to its end before choosing: a nested class read its enclosing scope's rest
// again, and a cold review built prediction states for every token of every scope (most of a
// one-shot review's time). Where the header reaches a '{' before any word that ends it and that
// block closes, the scope reading fits, and the engine's choice between two readings that both
// fit is the first one, the scope: that is the answer. Anything else (no name, a header that
// ends without a block or holds a '}', a block left open) stays with the engine, as does the
// second stage, so the recovery from syntax errors is the engine's. A decision whose first
// token leaves one alternative is answered from the grammar's tables, before the engine
// builds its start state (FirstTokenAlternatives).

#include <cstddef>
#include <vector>

#include <antlr4-runtime.h>

#include "ScalaParser.h"
#include "hotspots_lumora/languages/first_token_alternatives.hpp"
#include "hotspots_lumora/languages/predicting_parser.hpp"

namespace hotspots_lumora::languages {

class ScalaScanPredictions : public TypedClosureSimulator {
 public:
  ScalaScanPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn, std::vector<antlr4::dfa::DFA>& dfa,
                       antlr4::atn::PredictionContextCache& cache);

  std::size_t adaptivePredict(antlr4::TokenStream* input, std::size_t decision,
                              antlr4::ParserRuleContext* outer_context) override;

  // Off, the engine predicts the decisions its first token settles as well.
  void answer_first_tokens(bool on) { answer_first_tokens_ = on; }

 private:
  // The scope alternative when the tokens from `index` show it fits, else 0.
  std::size_t scope_fits(antlr4::BufferedTokenStream& tokens, std::size_t index) const;

  std::size_t expression_;
  std::size_t scope_alt_;
  FirstTokenAlternatives& first_tokens_;
  bool answer_first_tokens_ = true;
};

class ScalaScanParser : public PredictingParser<generated::ScalaParser, ScalaScanPredictions> {
 public:
  using PredictingParser::PredictingParser;
};

}  // namespace hotspots_lumora::languages
