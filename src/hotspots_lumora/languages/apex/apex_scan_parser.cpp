/*
 * Answers the Apex grammar's expression decision by passing over bracketed bodies marked
 * beforehand from the token types. The marks in groups_ are filled by prepare and read by
 * own_prediction.
 */
#include "hotspots_lumora/languages/apex/apex_scan_parser.hpp"

#include "hotspots_lumora/languages/prediction/bodies_after_parens.hpp"

namespace hotspots_lumora::languages {

namespace {

using P = generated::ApexParser;

}  // namespace

ApexScanPredictions::ApexScanPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn,
                                         std::vector<antlr4::dfa::DFA>& dfa, antlr4::atn::PredictionContextCache& cache)
    : TokenTablePredictions(parser, atn, dfa, cache), expression_(decision_of(atn, P::RuleExpression)) {
  answer_first_token_decisions();
}

bool ApexScanPredictions::prepare(const std::vector<std::size_t>& types) {
  // A class token spoils each group open around it, so in `) { class` the brace gets no closing
  // index; brackets that do not nest give false.
  return mark_bodies_after_parens(
      types, {P::LeftParen, P::RightParen, P::LeftBrace, P::RightBrace}, groups_,
      [](std::size_t type) { return type == P::CLASS; }, [](std::size_t, std::size_t, std::size_t, std::size_t) {});
}

std::size_t ApexScanPredictions::own_prediction(std::size_t index, std::size_t decision,
                                                antlr4::ParserRuleContext* outer_context) {
  // 0 gives no answer of its own, as for the full-context stage.
  if (decision != expression_ || getPredictionMode() != antlr4::atn::PredictionMode::SLL) return 0;
  return predict_passing_over(index, decision, outer_context, groups_);
}

}  // namespace hotspots_lumora::languages
