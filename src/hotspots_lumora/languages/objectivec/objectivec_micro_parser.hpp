#pragma once

// The Objective-C function scan's parser. At a top-level or implementation token (a construct,
// or the token passed over and the scan begun at the next) and inside a top-level condition,
// the readings of a head meet again a few tokens on in the same states, which the fast stage
// takes for an ambiguity: it chose the first construct and failed at the head's end, and the
// file went to the full-context pass. Those decisions are predicted with full context; every
// other one stays in the fast stage.

#include <vector>

#include "ObjectiveCMicroParser.h"
#include "hotspots_lumora/languages/predicting_parser.hpp"

namespace hotspots_lumora::languages {

class ObjectiveCMicroPredictions : public FullContextRulePredictions {
 public:
  using P = generated::ObjectiveCMicroParser;

  ObjectiveCMicroPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn,
                             std::vector<antlr4::dfa::DFA>& dfa, antlr4::atn::PredictionContextCache& cache)
      : FullContextRulePredictions(parser, atn, dfa, cache,
                                   {P::RuleExpression, P::RuleObjective_c_expression,
                                    P::RulePre_proc_top_level_condition}) {}
};

class ObjectiveCMicroScanParser : public PredictingParser<generated::ObjectiveCMicroParser, ObjectiveCMicroPredictions> {
 public:
  using PredictingParser::PredictingParser;
};

}  // namespace hotspots_lumora::languages
