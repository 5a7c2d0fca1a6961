#pragma once

// The JavaScript/TypeScript function scan as the function and argument measures run it: the
// generated parser with its choice at the word class predicted from a table of the whole text
// instead of by the prediction engine.
//
// At the word class, a class block and a plain token both read on: the plain token leaves the
// class's braces to a block of top-level statements, which finds members and functions in them
// just as the class body does. The two readings meet again only after the class's closing
// brace, so the engine read every class in a namespace or module block to its end (a class of
// 3,800 lines in a test harness, 80 % of that file's time) and then took the class block, the
// grammar's first choice. Both readings parse whenever the braces from the class's own '{' pair
// up, whatever the body holds; so where the head is a name and tokens that hold no brace and
// no closing markup tag, and that '{' has its '}', the class block is the answer, taken after
// the head. Anything else is left to the engine. Taken in both passes, so the trees are the
// grammar's.

#include <cstddef>
#include <vector>

#include "ECMAScriptParser.h"
#include "hotspots_lumora/languages/predicting_parser.hpp"

namespace hotspots_lumora::languages {

class EcmaScriptScanPredictions : public TokenTablePredictions {
 public:
  EcmaScriptScanPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn, std::vector<antlr4::dfa::DFA>& dfa,
                            antlr4::atn::PredictionContextCache& cache);

 private:
  bool prepare(const std::vector<std::size_t>& types) override;
  std::size_t own_prediction(std::size_t index, std::size_t decision, antlr4::ParserRuleContext* outer_context) override;

  std::size_t expression_;
  std::size_t block_expression_;
  // Per token: the first token from it on that a class head cannot hold (a brace, a closing
  // markup tag or the end); per '{': the index of its '}', or 0 where it has none.
  std::vector<std::size_t> head_end_;
  std::vector<std::size_t> closer_;
};

class EcmaScriptScanParser : public PredictingParser<generated::ECMAScriptParser, EcmaScriptScanPredictions> {
 public:
  using PredictingParser::PredictingParser;
};

}  // namespace hotspots_lumora::languages
