#include "hotspots_lumora/languages/ecmascript/ecmascript_scan_parser.hpp"

namespace hotspots_lumora::languages {

namespace {

using P = generated::ECMAScriptParser;

bool closes(std::size_t opener, std::size_t closer) {
  return (opener == P::LeftBrace && closer == P::RightBrace) || (opener == P::LeftParen && closer == P::RightParen) ||
         (opener == P::SQUARE_LEFT && closer == P::SQUARE_RIGHT);
}

}  // namespace

EcmaScriptScanPredictions::EcmaScriptScanPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn,
                                                     std::vector<antlr4::dfa::DFA>& dfa,
                                                     antlr4::atn::PredictionContextCache& cache)
    : TokenTablePredictions(parser, atn, dfa, cache),
      expression_(decision_of(atn, P::RuleExpression)),
      block_expression_(decision_of(atn, P::RuleBlock_expression)),
      class_body_(decision_of(atn, P::RuleClass_body)),
      function_body_statement_(decision_of(atn, P::RuleFunction_body_statement)) {}

bool EcmaScriptScanPredictions::prepare(const std::vector<std::size_t>& types) {
  const std::size_t n = types.size();
  next_.resize(n);
  for (std::size_t i = 0; i < n; ++i) next_[i] = types[i] == antlr4::Token::EOF ? i : i + 1;
  // The braces whose inside pairs every bracket, each with its closer; a closer that meets an
  // opener of another kind, or none, spoils every group open around it.
  struct Open {
    std::size_t index;
    std::size_t type;
    bool spoilt;
  };
  std::vector<Open> groups;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t t = types[i];
    if (t == P::LeftBrace || t == P::LeftParen || t == P::SQUARE_LEFT) {
      groups.push_back({i, t, false});
    } else if (t == P::RightBrace || t == P::RightParen || t == P::SQUARE_RIGHT) {
      if (groups.empty() || !closes(groups.back().type, t)) {
        for (Open& g : groups) g.spoilt = true;
        continue;
      }
      const Open g = groups.back();
      groups.pop_back();
      // An object type after a name's ':' may be a parameter list in braces, which not every
      // inside fits: its inside is read.
      if (g.type == P::LeftBrace && !g.spoilt && (g.index == 0 || types[g.index - 1] != P::COLON)) next_[g.index] = i;
    }
  }
  return true;
}

std::size_t EcmaScriptScanPredictions::own_prediction(std::size_t index, std::size_t decision,
                                                      antlr4::ParserRuleContext* outer_context) {
  if (decision != expression_ && decision != block_expression_ && decision != class_body_ &&
      decision != function_body_statement_) {
    return 0;
  }
  return predict_passing_over(index, decision, outer_context, next_);
}

}  // namespace hotspots_lumora::languages
