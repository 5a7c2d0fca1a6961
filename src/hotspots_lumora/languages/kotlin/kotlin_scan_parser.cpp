#include "hotspots_lumora/languages/kotlin/kotlin_scan_parser.hpp"
#include "hotspots_lumora/languages/front_end/one_per_grammar.hpp"

#include "hotspots_lumora/languages/kotlin/kotlin_translationunit.hpp"

namespace hotspots_lumora::languages {

using P = generated::KotlinParser;

// The declaration's decisions are read over the passable groups.
KotlinScanGrammar::KotlinScanGrammar(const antlr4::atn::ATN& atn) : passing_over_(atn.decisionToState.size(), false) {
  for (std::size_t d = 0; d < passing_over_.size(); ++d) {
    passing_over_[d] = atn.decisionToState[d]->ruleIndex == P::RuleExpression;
  }
}

KotlinScanPredictions::KotlinScanPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn,
                                             std::vector<antlr4::dfa::DFA>& dfa,
                                             antlr4::atn::PredictionContextCache& cache)
    : TokenTablePredictions(parser, atn, dfa, cache),
      KotlinScanGrammar(one_per_grammar<const KotlinScanGrammar>(atn, atn)) {}

bool KotlinScanPredictions::prepare(const std::vector<std::size_t>& types) {
  const std::size_t n = types.size();
  groups_.anywhere.assign(n, 0);
  groups_.at_top.assign(n, 0);
  groups_.bracket.assign(n, 0);
  // Only a text whose parentheses and braces all nest is read so (kotlin_scan_parser.hpp says
  // why); every decision of any other is the engine's as it was.
  // A brace a one-token expression body may take alone.
  const auto alone = [&types](std::size_t i) { return i > 0 && types[i - 1] == kKotlinEquals; };
  struct Open {
    std::size_t index;
    bool brace;
    bool has_alone;  // a brace inside (or the group's own) may stand alone
  };
  std::vector<Open> open;  // the brackets open, innermost last
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t t = types[i];
    if (t == P::LeftParen) groups_.bracket[i] = 1;
    if (t == P::RightParen) groups_.bracket[i] = -1;
    const bool opening = t == P::LeftParen || t == P::LeftBrace || t == P::BLOCK_START;
    const bool closing = t == P::RightParen || t == P::RightBrace || t == P::BLOCK_END;
    if (!opening && !closing) continue;
    if (t != P::LeftParen && t != P::RightParen && alone(i)) {
      for (Open& g : open) g.has_alone = true;
    }
    if (opening) {
      open.push_back({i, t != P::LeftParen, t != P::LeftParen && alone(i)});
      continue;
    }
    if (t == P::RightParen) {
      if (open.empty() || open.back().brace) return false;
      open.pop_back();
      continue;
    }
    if (open.empty() || !open.back().brace) return false;
    const Open g = open.back();
    open.pop_back();
    if (!g.has_alone) groups_.anywhere[g.index] = i;
  }
  return open.empty();
}

std::size_t KotlinScanPredictions::own_prediction(std::size_t index, std::size_t decision,
                                                  antlr4::ParserRuleContext* outer_context) {
  if (decision >= passing_over_.size() || !passing_over_[decision]) return 0;
  return predict_passing_over(index, decision, outer_context, groups_);
}

}  // namespace hotspots_lumora::languages
