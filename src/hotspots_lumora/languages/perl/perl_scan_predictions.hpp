#pragma once

// The Perl scan grammar's decisions at the tokens that settle them alone, answered without the
// prediction engine.
//
// The grammar passes any token but a brace over as `anything`, one token at a time, so nearly
// every token of a text meets the loop of its block (another element, or the block's end) and
// the choice of element. With the fast stage's contexts the engine settles both by the first
// token wherever only one alternative can begin with it: a token that is no brace and no end
// of input goes on with the loop, and one that begins no named element (a sub, an `our`
// variable, a braced name or block, and in bodies the unpacking of arguments) is `anything`.
// A sigil in a body begins the unpacking of an argument (`$x = $_[0]`) only before a word and
// '=', so the engine settles it by those tokens: any other sigil is `anything` too. Those are
// answered here; every other token (braces, the end of input, `sub`, `our`, `my`, a sigil
// before a word and '=', a word that may name a special sub) is the engine's, as is every other
// decision.

#include <cstddef>

#include "PerlParser.h"
#include "hotspots_lumora/languages/predicting_parser.hpp"

namespace hotspots_lumora::languages {

class PerlScanPredictions : public TokenTablePredictions {
 public:
  PerlScanPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn, std::vector<antlr4::dfa::DFA>& decision_to_dfa,
                      antlr4::atn::PredictionContextCache& shared_context_cache);

 private:
  bool prepare(const std::vector<std::size_t>& types) override;
  std::size_t own_prediction(std::size_t i, std::size_t decision, antlr4::ParserRuleContext* outer_context) override;

  // A loop of elements: its decision and the alternative that goes on with it.
  struct Loop {
    std::size_t decision = kNoDecision;
    std::size_t stay_alt = 0;
  };
  static Loop loop_of(const antlr4::atn::ATN& atn, std::size_t rule);

  Loop top_level_;        // translationunit's expressions
  Loop top_level_block_;  // a block at the top level
  Loop function_body_;
  Loop body_block_;  // a block in a body
  std::size_t expression_decision_;
  std::size_t top_level_block_element_decision_;
  std::size_t body_statement_decision_;
  std::size_t my_type_ = 0;
  std::size_t percent_type_ = 0;
  std::size_t at_type_ = 0;
  std::size_t dollar_type_ = 0;
};

}  // namespace hotspots_lumora::languages
