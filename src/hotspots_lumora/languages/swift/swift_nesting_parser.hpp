#pragma once

// The Swift nesting parser as the nesting measure runs it: the generated parser with the one
// decision that the fast pass cannot take predicted from the next token.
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
// Every other decision, and the whole full-context pass, stay the engine's, so the trees are
// the grammar's.

#include <cstddef>

#include "SwiftNestedComplexityParser.h"
#include "hotspots_lumora/languages/predicting_parser.hpp"

namespace hotspots_lumora::languages::swift {

class SwiftNestingPredictions : public TypedClosureSimulator {
 public:
  // The decisions taken here (pinned by a test against the grammar's network): what an
  // `expression` is, and whether the loop of `some_condition` goes on.
  static constexpr std::size_t kExpression = 1;
  static constexpr std::size_t kPlainToken = 3;
  static constexpr std::size_t kConditionLoop = 7;
  static constexpr std::size_t kLeave = 1;
  static constexpr std::size_t kTakeOneMore = 2;

  using TypedClosureSimulator::TypedClosureSimulator;

  std::size_t adaptivePredict(antlr4::TokenStream* input, std::size_t decision,
                              antlr4::ParserRuleContext* outer_context) override;

 private:
  // Whether a '}', or the end of the text, comes before the next '{' after the current token.
  // The last look ahead is kept: every keyword up to the brace it found shares it, so a run of
  // keywords costs one look.
  bool closing_brace_first(antlr4::TokenStream* input);

  const antlr4::TokenStream* looked_in_ = nullptr;
  std::size_t looked_from_ = 0;
  std::size_t brace_at_ = 0;
  bool closing_first_ = false;
};

class SwiftNestingParser : public PredictingParser<generated::SwiftNestedComplexityParser, SwiftNestingPredictions> {
 public:
  using PredictingParser::PredictingParser;
};

}  // namespace hotspots_lumora::languages::swift
