#pragma once

// What the JavaScript/TypeScript measure grammars' trees are read with: the decisions of one
// text, one per `complexity` node of the ECMAScriptComplexity tree (the 1 every function has of
// its own is added by the caller); the nesting of one function from the
// ECMAScriptNestedComplexity tree, whose single tokens, plain lines and for heads' token runs
// are not entered; and the nesting parser as the nesting measure runs it.

#include <cstddef>

#include "ECMAScriptComplexityBaseListener.h"
#include "ECMAScriptComplexityParser.h"
#include "ECMAScriptNestedComplexityBaseListener.h"
#include "ECMAScriptNestedComplexityParser.h"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"

namespace hotspots_lumora::languages {

class ECMAScriptComplexityCounter
    : public DecisionCounter<generated::ECMAScriptComplexityBaseListener, generated::ECMAScriptComplexityParser> {};

class ECMAScriptNestedComplexityCounter
    : public NestingCounter<generated::ECMAScriptNestedComplexityBaseListener,
                            generated::ECMAScriptNestedComplexityParser,
                            generated::ECMAScriptNestedComplexityParser::RuleAnything,
                            generated::ECMAScriptNestedComplexityParser::RulePlain_line,
                            generated::ECMAScriptNestedComplexityParser::RuleFor_loop_part,
                            generated::ECMAScriptNestedComplexityParser::RuleFor_in_loop_part> {};

// The nesting parser: the generated parser with one decision taken from the next two tokens.
//
// An `else` followed by `if` heads no else clause of its own: the if that follows is a
// construct, and the else is a plain token before it. Left to the engine, the else could take
// the whole if as the plain line of an unbraced else body, up to the first ';': in the fast
// pass that crossed the braces of the if's block and failed (nearly every file with an else-if
// chain went to the full-context pass), and the full-context pass kept that reading wherever a
// later ';' paired the braces again, which hid the else-if block and everything nested in it.
// Taken in both passes, so a file read in full context gives the same trees.

class EcmaScriptNestingPredictions : public TypedClosureSimulator {
 public:
  using P = generated::ECMAScriptNestedComplexityParser;
  // The alternative of `expression` that takes one plain token.
  static constexpr std::size_t kPlainToken = 3;

  EcmaScriptNestingPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn, std::vector<antlr4::dfa::DFA>& dfa,
                               antlr4::atn::PredictionContextCache& cache)
      : TypedClosureSimulator(parser, atn, dfa, cache), expression_(decision_of(atn, P::RuleExpression)) {}

  std::size_t adaptivePredict(antlr4::TokenStream* input, std::size_t decision,
                              antlr4::ParserRuleContext* outer_context) override {
    if (decision == expression_ && input->LA(1) == P::ELSE && input->LA(2) == P::IF) return kPlainToken;
    return TypedClosureSimulator::adaptivePredict(input, decision, outer_context);
  }

 private:
  std::size_t expression_;
};

class EcmaScriptNestingParser
    : public PredictingParser<generated::ECMAScriptNestedComplexityParser, EcmaScriptNestingPredictions> {
 public:
  using PredictingParser::PredictingParser;
};

}  // namespace hotspots_lumora::languages
