#include "hotspots_lumora/languages/apex/apex_scan_parser.hpp"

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
  const std::size_t n = types.size();
  groups_.anywhere.assign(n, 0);
  groups_.at_top.assign(n, 0);
  groups_.bracket.assign(n, 0);
  struct Open {
    std::size_t index;
    bool spoilt;
  };
  std::vector<Open> brackets;  // parentheses and braces open, innermost last
  for (std::size_t i = 0; i < n; ++i) {
    switch (types[i]) {
      case P::CLASS:
        for (Open& g : brackets) g.spoilt = true;
        break;
      case P::LeftParen:
      case P::LeftBrace:
        brackets.push_back({i, false});
        break;
      case P::RightParen:
        if (brackets.empty() || types[brackets.back().index] != P::LeftParen) return false;
        brackets.pop_back();
        break;
      case P::RightBrace: {
        if (brackets.empty() || types[brackets.back().index] != P::LeftBrace) return false;
        const Open g = brackets.back();
        brackets.pop_back();
        if (!g.spoilt && g.index > 0 && types[g.index - 1] == P::RightParen) groups_.anywhere[g.index] = i;
        break;
      }
      default:
        break;
    }
  }
  return brackets.empty();
}

std::size_t ApexScanPredictions::own_prediction(std::size_t index, std::size_t decision,
                                                antlr4::ParserRuleContext* outer_context) {
  if (decision != expression_ || getPredictionMode() != antlr4::atn::PredictionMode::SLL) return 0;
  return predict_passing_over(index, decision, outer_context, groups_);
}

}  // namespace hotspots_lumora::languages
