#pragma once

// The C# function scan as the measures run it: the generated parser, with the decisions that
// the next token settles answered from the grammar's next-token sets, and its choice at each
// member predicted by the engine over a text whose member bodies are passed over.
//
// The scan reads most of a file as `anything` and through the loose token runs of signatures,
// so nearly every decision can end its rule and read on into every caller. Before its first
// step the engine builds each decision's start state through all of those callers: on a cold
// review most of the scan's time, at decisions whose next token leaves one alternative. The
// table gives that one at a fraction of the cost.
//
// At a member of a namespace or type, a function and its tokens read one by one followed by a
// block both take the body to its closing brace, so the engine looked through every body
// (and an expression body to its ';') before the two readings met. Every reading that can
// stand at such a `{` after a `)` takes any inside whose braces and parentheses pair: a
// function's or block's statements, a class body's members, an initialiser's arguments; an
// expression body after `) =>` takes any tokens up to the first ';' outside its braces. So
// from such a `{` (or `=>`) on, in a text whose parentheses and braces all nest, the engine
// reads the text as if the `}` (or ';') came next. Three things inside make readings differ,
// and a group holding one is read as it is: a conditional directive (its branches take
// braces one by one), `class` and `namespace` (statements take neither). Every other
// decision, and the full-context stage, stay the engine's, so the trees are the grammar's.

#include <cstddef>
#include <vector>

#include "CSharpMicroParser.h"
#include "hotspots_lumora/languages/predicting_parser.hpp"

namespace hotspots_lumora::languages {

class CSharpScanPredictions : public TokenTablePredictions {
 public:
  CSharpScanPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn, std::vector<antlr4::dfa::DFA>& dfa,
                        antlr4::atn::PredictionContextCache& cache);

  // Off, the engine predicts every member reading every body through.
  void pass_over_bodies(bool on) { pass_over_bodies_ = on; }

 private:
  bool prepare(const std::vector<std::size_t>& types) override;
  std::size_t own_prediction(std::size_t index, std::size_t decision, antlr4::ParserRuleContext* outer_context) override;

  std::size_t expression_;
  PassableGroups groups_;
  bool pass_over_bodies_ = true;
};

class CSharpScanParser : public PredictingParser<generated::CSharpMicroParser, CSharpScanPredictions> {
 public:
  using PredictingParser::PredictingParser;
};

}  // namespace hotspots_lumora::languages
