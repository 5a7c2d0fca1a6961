#pragma once

// The Apex scan parser as the function scan and the argument and cohesion measures run it: the
// generated parser, with its choice at each member predicted by the engine over a text whose
// function bodies are passed over.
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
// do. Accessor bodies stand after no `)`: the property's group is read as it is.
//
// Every other decision, and the full-context stage, stay the engine's, so the trees are the
// grammar's.

#include <cstddef>
#include <vector>

#include "ApexParser.h"
#include "hotspots_lumora/languages/apex/apex_words.hpp"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/prediction/bodies_after_parens.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"

namespace hotspots_lumora::languages {

class ApexScanPredictions : public TokenTablePredictions {
 public:
  using P = generated::ApexParser;

  ApexScanPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn, std::vector<antlr4::dfa::DFA>& dfa,
                      antlr4::atn::PredictionContextCache& cache)
      : TokenTablePredictions(parser, atn, dfa, cache), expression_(decision_of(atn, P::RuleExpression)) {}

 private:
  bool prepare(const std::vector<std::size_t>& types) override {
    groups_nest_ = mark_bodies_after_parens(
        types, {P::LeftParen, P::RightParen, P::LeftBrace, P::RightBrace}, groups_,
        [](std::size_t type) { return type == kClass; }, [](std::size_t, std::size_t, std::size_t, std::size_t) {});
    return true;
  }

  std::size_t own_prediction(std::size_t index, std::size_t decision,
                             antlr4::ParserRuleContext* outer_context) override {
    if (decision != expression_ || getPredictionMode() != antlr4::atn::PredictionMode::SLL) return 0;
    return groups_nest_ ? predict_passing_over(index, decision, outer_context, groups_)
                        : TypedClosureSimulator::adaptivePredict(input(), decision, outer_context);
  }

  static constexpr std::size_t kClass = type_of(apex::kScanKeywords<P>, U"class");

  std::size_t expression_;
  PassableGroups groups_;
  bool groups_nest_ = false;
};

using ApexScanParser = PredictingParser<generated::ApexParser, ApexScanPredictions>;

}  // namespace hotspots_lumora::languages
