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
      function_body_statement_(decision_of(atn, P::RuleFunction_body_statement)) {
  answer_first_token_decisions();
}

bool EcmaScriptScanPredictions::prepare(const std::vector<std::size_t>& types) {
  const std::size_t n = types.size();
  groups_.anywhere.assign(n, 0);
  groups_.at_top.assign(n, 0);
  groups_.bracket.assign(n, 0);
  // An object type after a name's ':' may be a parameter list in braces, which not every
  // inside fits: its inside is read.
  const auto passable = [&types](std::size_t brace) { return brace == 0 || types[brace - 1] != P::COLON; };
  // Braces pair among themselves, as the parser pairs them; for passing over anywhere, a
  // closer that meets an opener of another kind, or none, spoils every group open around it.
  struct Open {
    std::size_t index;
    std::size_t type;
    bool spoilt;
  };
  std::vector<Open> brackets;
  std::vector<std::size_t> braces;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t t = types[i];
    if (t == P::LeftParen || t == P::SQUARE_LEFT) groups_.bracket[i] = t == P::LeftParen ? 1 : 2;
    if (t == P::RightParen || t == P::SQUARE_RIGHT) groups_.bracket[i] = t == P::RightParen ? -1 : -2;
    if (t == P::LeftBrace || t == P::LeftParen || t == P::SQUARE_LEFT) {
      brackets.push_back({i, t, false});
      if (t == P::LeftBrace) braces.push_back(i);
      continue;
    }
    if (t != P::RightBrace && t != P::RightParen && t != P::SQUARE_RIGHT) continue;
    if (t == P::RightBrace && !braces.empty()) {
      const std::size_t brace = braces.back();
      braces.pop_back();
      if (passable(brace)) groups_.at_top[brace] = i;
    }
    if (brackets.empty() || !closes(brackets.back().type, t)) {
      for (Open& g : brackets) g.spoilt = true;
      continue;
    }
    const Open g = brackets.back();
    brackets.pop_back();
    if (g.type == P::LeftBrace && !g.spoilt && passable(g.index)) groups_.anywhere[g.index] = i;
  }
  return true;
}

std::size_t EcmaScriptScanPredictions::own_prediction(std::size_t index, std::size_t decision,
                                                      antlr4::ParserRuleContext* outer_context) {
  if (decision != expression_ && decision != block_expression_ && decision != class_body_ &&
      decision != function_body_statement_) {
    return 0;
  }
  return predict_passing_over(index, decision, outer_context, groups_);
}

}  // namespace hotspots_lumora::languages
