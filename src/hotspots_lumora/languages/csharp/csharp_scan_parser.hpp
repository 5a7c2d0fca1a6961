#pragma once

// The C# function scan as the measures run it: the generated parser, with the decisions that
// the next token settles answered from the grammar's next-token sets.
//
// The scan reads most of a file as `anything` and through the loose token runs of signatures,
// so nearly every decision can end its rule and read on into every caller. Before its first
// step the engine builds each decision's start state through all of those callers: on a cold
// review most of the scan's time, at decisions whose next token leaves one alternative. The
// table gives that one at a fraction of the cost; every other decision, and the full-context
// stage, stay the engine's, so the trees are the grammar's.

#include <cstddef>
#include <vector>

#include "CSharpMicroParser.h"
#include "hotspots_lumora/languages/predicting_parser.hpp"

namespace hotspots_lumora::languages {

class CSharpScanPredictions : public TypedClosureSimulator {
 public:
  CSharpScanPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn, std::vector<antlr4::dfa::DFA>& dfa,
                        antlr4::atn::PredictionContextCache& cache)
      : TypedClosureSimulator(parser, atn, dfa, cache), first_tokens_(FirstTokenAlternatives::of(atn)) {}

  // Off, the engine predicts the decisions its first token settles as well.
  void answer_first_tokens(bool on) { answer_first_tokens_ = on; }

  std::size_t adaptivePredict(antlr4::TokenStream* input, std::size_t decision,
                              antlr4::ParserRuleContext* outer_context) override {
    if (answer_first_tokens_ && getPredictionMode() == antlr4::atn::PredictionMode::SLL) {
      if (const std::size_t alt = first_tokens_.only_alternative(decision, input->LA(1))) return alt;
    }
    return ParserATNSimulator::adaptivePredict(input, decision, outer_context);
  }

 private:
  FirstTokenAlternatives& first_tokens_;
  bool answer_first_tokens_ = true;
};

class CSharpScanParser : public PredictingParser<generated::CSharpMicroParser, CSharpScanPredictions> {
 public:
  using PredictingParser::PredictingParser;
};

}  // namespace hotspots_lumora::languages
