#pragma once

// The full Python parser as the measures run it: the generated parser with three decisions
// predicted by their first tokens instead of by the prediction engine.
//
// Those decisions choose between alternatives that match the same input (an operand is both a
// `star_expr` and a `test`, both a `dictionary_unpack_expr` and a `star_expr`), which the
// grammar settles by taking the earlier alternative. Full-context prediction, which the
// second pass of every file with a syntax error runs, cannot see that without reading each
// operand to its end and beyond, at every operand of the file: real files took seconds. The
// first tokens settle each of them exactly as the earlier-alternative rule does, so the
// trees are those of the grammar.

#include <cstddef>

#include "Python3Parser.h"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"

namespace hotspots_lumora::languages::python {

class Python3PredictionShortcuts : public TypedClosureSimulator {
 public:
  // The decisions of the generated parser (pinned by a test against the grammar's network).
  static constexpr std::size_t kTestlistStarExprFirst = 70;  // ternary_if_expr | test | star_expr
  static constexpr std::size_t kTestlistStarExprNext = 71;
  static constexpr std::size_t kStarExpr = 120;  // '*'? expr | dictionary_unpack_expr
  static constexpr std::size_t kExprlistFirst = 151;  // dictionary_unpack_expr | star_expr
  static constexpr std::size_t kExprlistNext = 152;

  using TypedClosureSimulator::TypedClosureSimulator;

  std::size_t adaptivePredict(antlr4::TokenStream* input, std::size_t decision,
                              antlr4::ParserRuleContext* outer_context) override;

  // Whether the tokens from LT(1) on are an operand without comparison, 'not', 'and', 'or' or
  // 'lambda' (a `star_expr`) directly followed by 'if': a conditional expression of its own.
  static bool conditional_element(antlr4::TokenStream* input);
};

class Python3MeasureParser : public PredictingParser<generated::Python3Parser, Python3PredictionShortcuts> {
 public:
  using PredictingParser::PredictingParser;
};

}  // namespace hotspots_lumora::languages::python
