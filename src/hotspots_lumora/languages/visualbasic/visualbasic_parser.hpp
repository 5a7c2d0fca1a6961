#pragma once

// The parser of the Visual Basic function scan, argument and cohesion measures, with full
// context at the one decision the fast stage cannot take from the rule it is in.
//
// At a Sub or Function keyword in a body the single-line and the multi-line lambda read alike
// until the line ends, and the lexer drops line ends: the fast stage, which merges the stacks
// of every caller, took the conflict for an ambiguity and chose the single-line lambda, whose
// reading then closed the member at the lambda's End Sub and failed at the member's own. Every
// file with a multi-line lambda went to the full-context pass. That decision alone is
// predicted with full context, which reads on to the closer that settles it.

#include "VisualBasicLexer.h"
#include "VisualBasicParser.h"
#include "hotspots_lumora/languages/kept_lexing.hpp"
#include "hotspots_lumora/languages/predicting_parser.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_lexers.hpp"

namespace hotspots_lumora::languages {

class VisualBasicPredictions : public FullContextRulePredictions {
 public:
  VisualBasicPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn, std::vector<antlr4::dfa::DFA>& dfa,
                         antlr4::atn::PredictionContextCache& cache)
      : FullContextRulePredictions(parser, atn, dfa, cache,
                                   {generated::VisualBasicParser::RuleFunction_body_statement}) {}
};

using VisualBasicScanParser = PredictingParser<generated::VisualBasicParser, VisualBasicPredictions>;

// The scan, argument and cohesion parses read the whole file and hold every token with their
// tree: the tokens reach them from the hand-written twin of the grammar's lexer
// (visualbasic_lexers.hpp), in its compact form.

}  // namespace hotspots_lumora::languages
