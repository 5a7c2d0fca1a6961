#pragma once

// The Rust file scan (functions, types, cohesion) as the measures run it: the generated parser
// with its choice at each construct of the file predicted by the engine over a text whose
// braced bodies are passed over.
//
// At a `fn`, `impl`, `mod`, `trait` or test-module attribute, the construct and the plain
// tokens followed by a block both take the body to its closing brace, so the engine looked
// through every body, and through every body within an impl again, building prediction states
// for each token it had not seen in that place before: most of a cold review's time. Both
// readings take any inside whose brackets pair, so from such a `{` on the engine reads the text
// as if its `}` came next. Two places read what a brace holds and are never passed over: the
// bodies of structs and enums (a brace inside makes none), which no prediction passed over here
// starts, and a block in a generic argument or default (`<const N: usize = { .. }>`, after `=`,
// `,` or `<`), whose `<` and `>` the generic list would count. The other decisions, and both
// passes, are the engine's as they were, so the trees are the grammar's.

#include <cstddef>
#include <vector>

#include "RustParser.h"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"

namespace hotspots_lumora::languages {

class RustScanPredictions : public TokenTablePredictions {
 public:
  using TokenTablePredictions::TokenTablePredictions;

 private:
  bool prepare(const std::vector<std::size_t>& types) override;
  std::size_t own_prediction(std::size_t index, std::size_t decision, antlr4::ParserRuleContext* outer_context) override;

  std::size_t expression_ = decision_of(atn, generated::RustParser::RuleExpression);
  PassableGroups groups_;
};

using RustScanParser = PredictingParser<generated::RustParser, RustScanPredictions>;

}  // namespace hotspots_lumora::languages
