#include "hotspots_lumora/languages/csharp/csharp_scan_parser.hpp"

namespace hotspots_lumora::languages {

namespace {

using P = generated::CSharpMicroParser;

// Tokens inside a group that some reading of it takes otherwise than the others.
bool spoils_a_group(std::size_t type) {
  return type == P::PRE_PROC_IF || type == P::PRE_PROC_IFDEF || type == P::PRE_PROC_IFNDEF ||
         type == P::PRE_PROC_ELSE || type == P::PRE_PROC_ENDIF || type == P::CLASS || type == P::NAMESPACE;
}

}  // namespace

CSharpScanPredictions::CSharpScanPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn,
                                             std::vector<antlr4::dfa::DFA>& dfa,
                                             antlr4::atn::PredictionContextCache& cache)
    : TokenTablePredictions(parser, atn, dfa, cache), expression_(decision_of(atn, P::RuleExpression)) {
  answer_first_token_decisions();
}

bool CSharpScanPredictions::prepare(const std::vector<std::size_t>& types) {
  const std::size_t n = types.size();
  groups_.anywhere.assign(n, 0);
  groups_.at_top.assign(n, 0);
  groups_.bracket.assign(n, 0);
  struct Open {
    std::size_t index;
    std::size_t braces;  // braces open outside it (a brace group: outside its own)
    std::size_t depth;   // brackets open outside it
    bool spoilt;
  };
  std::vector<Open> brackets;  // parentheses and braces open, innermost last
  std::vector<Open> arrows;    // expression bodies open, innermost last
  std::size_t braces = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t t = types[i];
    if (spoils_a_group(t)) {
      for (Open& g : brackets) g.spoilt = true;
      for (Open& g : arrows) g.spoilt = true;
      continue;
    }
    switch (t) {
      case P::LeftParen:
        brackets.push_back({i, braces, brackets.size(), false});
        break;
      case P::LeftBrace:
        brackets.push_back({i, braces, brackets.size(), false});
        ++braces;
        break;
      case P::RightParen:
        if (brackets.empty() || types[brackets.back().index] != P::LeftParen) return false;
        brackets.pop_back();
        break;
      case P::RightBrace: {
        if (brackets.empty() || types[brackets.back().index] != P::LeftBrace) return false;
        const Open g = brackets.back();
        brackets.pop_back();
        --braces;
        if (!g.spoilt && g.index > 0 && types[g.index - 1] == P::RightParen) groups_.anywhere[g.index] = i;
        // An expression body open inside the block ends with it, unread to a ';'.
        while (!arrows.empty() && arrows.back().braces > braces) arrows.pop_back();
        break;
      }
      case P::ARROW_OPERATOR:
        if (i > 0 && types[i - 1] == P::RightParen) arrows.push_back({i, braces, brackets.size(), false});
        break;
      case P::SEMICOLON:
        // Only a body whose brackets pair up to its ';'.
        while (!arrows.empty() && arrows.back().braces == braces) {
          if (!arrows.back().spoilt && arrows.back().depth == brackets.size()) groups_.anywhere[arrows.back().index] = i;
          arrows.pop_back();
        }
        break;
      default:
        break;
    }
  }
  return brackets.empty();
}

std::size_t CSharpScanPredictions::own_prediction(std::size_t index, std::size_t decision,
                                                  antlr4::ParserRuleContext* outer_context) {
  if (!pass_over_bodies_ || decision != expression_ || getPredictionMode() != antlr4::atn::PredictionMode::SLL) {
    return 0;
  }
  return predict_passing_over(index, decision, outer_context, groups_);
}

}  // namespace hotspots_lumora::languages
