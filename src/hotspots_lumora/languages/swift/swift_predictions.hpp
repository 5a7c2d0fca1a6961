#pragma once

// The Swift parsers as the function scan and the nesting measure run them.

#include <cstddef>
#include <vector>

#include "SwiftNestedComplexityParser.h"
#include "SwiftParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"

namespace hotspots_lumora::languages::swift {

// The Swift function scan's parser: the generated parser over the shared simulator.
using SwiftScanParser = PredictingParser<generated::SwiftParser, TypedClosureSimulator>;

// The Swift nesting parser as the nesting measure runs it: the generated parser with the
// decisions that the fast pass cannot take, or takes only by reading far ahead, answered from
// the next tokens and a table of the text's braces.
//
// A condition of if, switch and while runs to the first '{'; the condition of repeat-while is
// its first token. Both are one rule, so the fast pass, which predicts without the calling
// rule, takes every condition for a repeat-while one, ends it after its first token and fails:
// every function with a condition of two tokens or more went to the full-context pass, which
// cost more than all other measures of a review together. In the fast pass this decision is
// taken from the calling rule and the next token instead, as the full-context pass takes it.
//
// A keyword whose condition or loop header meets a '}' before any '{' (the if of an `#if`
// directive, say) can head no construct in a text whose braces pair up: its condition would
// take that '}' and leave a block unclosed. The fast pass, not seeing where the enclosing
// blocks end, took it for a construct, failed at the end of the function, and the full-context
// pass read on to the end at each such keyword. In the fast pass it is a plain token at once;
// where that reading fails too, the braces do not pair up and the full-context pass decides
// as before.
//
// Whether a keyword heads its construct was the engine's to find out by reading on to the end
// of the construct (its whole body, each construct inside it read again for its own keyword):
// at every keyword of a function, the prediction built states for every token of the body
// that follows. Here the header and the brace that closes the body answer it (own_prediction
// says why that is the grammar's answer), the braces paired once per text.
//
// Every other decision, and the whole full-context pass, stay the engine's, so the trees are
// the grammar's.
class SwiftNestingPredictions : public TokenTablePredictions {
  using P = generated::SwiftNestedComplexityParser;

 public:
  // The decisions taken here (pinned by a test against the grammar's network): what an
  // `expression` is, and whether the loop of `some_condition` goes on.
  static constexpr std::size_t kExpression = 1;
  static constexpr std::size_t kConstruct = 1;
  static constexpr std::size_t kPlainToken = 3;
  static constexpr std::size_t kConditionLoop = 7;
  static constexpr std::size_t kLeave = 1;
  static constexpr std::size_t kTakeOneMore = 2;

  using TokenTablePredictions::TokenTablePredictions;

 protected:
  bool prepare(const std::vector<std::size_t>& types) override;
  std::size_t own_prediction(std::size_t index, std::size_t decision, antlr4::ParserRuleContext* outer_context) override;

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::vector<std::size_t> close_;       // for a '{', the '}' that pairs with it by count, else kNone
  std::vector<std::size_t> next_brace_;  // the first '{', '}' or end of text at or after each token
};

using SwiftNestingParser = PredictingParser<generated::SwiftNestedComplexityParser, SwiftNestingPredictions>;

}  // namespace hotspots_lumora::languages::swift
