#pragma once

// The Apex function scan as the measures run it: the generated parser, with the decisions that
// the next token settles answered from the grammar's next-token sets, and its choice at each
// member predicted by the engine over a text whose function bodies are passed over.
//
// The scan reads a class as a class, or its tokens one by one followed by a block; a member as
// a function, or its tokens one by one followed by a block. Both readings take the braces in
// pairs, so the engine met the two only after the closing brace: each prediction at the head
// of a class or a member looked through every body it holds, and on a cold review building
// those prediction states was most of the scan's time. Every reading that can stand at a `{`
// after a `)` (a function's, a trigger's or an initialiser's body, a block after a statement's
// condition) takes any inside whose braces pair. So from such a `{` on, in a text whose
// parentheses and braces all nest, the engine reads the text as if its `}` came next. A group
// holding `class` is read as it is: bodies and blocks do not take the keyword, class bodies
// do. Accessor bodies stand after no `)`: the property's group is read as it is. Every other
// decision, and the full-context stage, stay the engine's, so the trees are the grammar's.

#include <cstddef>
#include <vector>

#include "ApexParser.h"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"

namespace hotspots_lumora::languages {

class ApexScanPredictions : public TokenTablePredictions {
 public:
  ApexScanPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn, std::vector<antlr4::dfa::DFA>& dfa,
                      antlr4::atn::PredictionContextCache& cache);

 private:
  bool prepare(const std::vector<std::size_t>& types) override;
  std::size_t own_prediction(std::size_t index, std::size_t decision, antlr4::ParserRuleContext* outer_context) override;

  std::size_t expression_;
  PassableGroups groups_;
};

class ApexScanParser : public PredictingParser<generated::ApexParser, ApexScanPredictions> {
 public:
  using PredictingParser::PredictingParser;
};

}  // namespace hotspots_lumora::languages
