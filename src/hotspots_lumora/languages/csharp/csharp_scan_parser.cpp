#include "hotspots_lumora/languages/csharp/csharp_scan_parser.hpp"

#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/bodies_after_parens.hpp"

namespace hotspots_lumora::languages {

namespace {

using P = generated::CSharpMicroParser;

// Tokens inside a group that some reading of it takes otherwise than the others.
bool spoils_a_group(std::size_t type) {
  return type == P::PRE_PROC_IF || type == P::PRE_PROC_IFDEF || type == P::PRE_PROC_IFNDEF ||
         type == P::PRE_PROC_ELSE || type == P::PRE_PROC_ENDIF || type == P::CLASS || type == P::NAMESPACE;
}

using C = generated::CSharpCohesionParser;

bool spoils_a_cohesion_group(std::size_t type) {
  return type == C::PRE_PROC_IF || type == C::PRE_PROC_IFDEF || type == C::PRE_PROC_IFNDEF ||
         type == C::PRE_PROC_ELSE || type == C::PRE_PROC_ENDIF || type == C::NAMESPACE;
}

}  // namespace

CSharpMemberPredictions::CSharpMemberPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn,
                                                 std::vector<antlr4::dfa::DFA>& dfa,
                                                 antlr4::atn::PredictionContextCache& cache, std::size_t decision,
                                                 std::size_t other_decision)
    : TokenTablePredictions(parser, atn, dfa, cache), decision_(decision), other_decision_(other_decision) {
  answer_first_token_decisions(true);
}

std::size_t CSharpMemberPredictions::own_prediction(std::size_t index, std::size_t decision,
                                                    antlr4::ParserRuleContext* outer_context) {
  if (!pass_over_bodies_ || (decision != decision_ && decision != other_decision_) ||
      getPredictionMode() != antlr4::atn::PredictionMode::SLL) {
    return 0;
  }
  return predict_passing_over(index, decision, outer_context, groups_);
}

CSharpScanPredictions::CSharpScanPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn,
                                             std::vector<antlr4::dfa::DFA>& dfa,
                                             antlr4::atn::PredictionContextCache& cache)
    : CSharpMemberPredictions(parser, atn, dfa, cache, decision_of(atn, P::RuleExpression)) {}

bool CSharpScanPredictions::prepare(const std::vector<std::size_t>& types) {
  struct Open {
    std::size_t index;
    std::size_t braces;  // braces open outside it
    std::size_t depth;   // brackets open outside it
    bool spoilt;
  };
  std::vector<Open> arrows;  // expression bodies open, innermost last
  struct Block {
    std::size_t index;
    bool in_parens;  // a parenthesis is open around it
    bool spoilt;
  };
  std::vector<Block> blocks;  // braces open, innermost last
  std::size_t parens = 0;
  return mark_bodies_after_parens(
      types, {P::LeftParen, P::RightParen, P::LeftBrace, P::RightBrace}, groups_, spoils_a_group,
      [&](std::size_t i, std::size_t t, std::size_t braces, std::size_t depth) {
        if (spoils_a_group(t)) {
          for (Open& g : arrows) g.spoilt = true;
          for (Block& b : blocks) b.spoilt = true;
        } else if (t == P::LeftParen) {
          ++parens;
        } else if (t == P::RightParen) {
          --parens;
        } else if (t == P::LeftBrace) {
          blocks.push_back({i, parens > 0, false});
        } else if (t == P::RightBrace) {
          // A type's or namespace's body, a property's accessors, an initialiser: outside
          // parentheses every reading takes its inside as a block's. (Inside them a parameter's
          // default value could stand at the brace, and it stops at a ',' or ';'.)
          const Block b = blocks.back();
          blocks.pop_back();
          if (!b.spoilt && !b.in_parens && groups_.anywhere[b.index] == 0) groups_.anywhere[b.index] = i;
          // An expression body open inside the block ends with it, unread to a ';'.
          while (!arrows.empty() && arrows.back().braces > braces) arrows.pop_back();
        } else if (t == P::ARROW_OPERATOR) {
          if (i > 0 && types[i - 1] == P::RightParen) arrows.push_back({i, braces, depth, false});
        } else if (t == P::SEMICOLON) {
          // Only a body whose brackets pair up to its ';'.
          while (!arrows.empty() && arrows.back().braces == braces) {
            if (!arrows.back().spoilt && arrows.back().depth == depth) groups_.anywhere[arrows.back().index] = i;
            arrows.pop_back();
          }
        }
      });
}

CSharpCohesionPredictions::CSharpCohesionPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn,
                                                     std::vector<antlr4::dfa::DFA>& dfa,
                                                     antlr4::atn::PredictionContextCache& cache)
    : CSharpMemberPredictions(parser, atn, dfa, cache, alternatives_decision_of(atn, C::RuleExpression),
                              alternatives_decision_of(atn, C::RuleInside_class_expression)),
      new_(literal_token_type(parser->getVocabulary(), "'new'")) {}

bool CSharpCohesionPredictions::prepare(const std::vector<std::size_t>& types) {
  std::vector<std::size_t> opened_at(types.size(), 0);  // at each ')', where its '(' stands
  std::vector<std::size_t> parens;
  const bool nest = mark_bodies_after_parens(
      types, {C::LeftParen, C::RightParen, C::LeftBrace, C::RightBrace}, groups_, spoils_a_cohesion_group,
      [&](std::size_t i, std::size_t t, std::size_t, std::size_t) {
        if (t == C::LeftParen) {
          parens.push_back(i);
        } else if (t == C::RightParen && !parens.empty()) {
          opened_at[i] = parens.back();
          parens.pop_back();
        }
      });
  if (!nest) return false;
  bool in_type_header = false;  // a `class` or `struct` stands before, with no ';' since
  for (std::size_t i = 0; i < types.size(); ++i) {
    const std::size_t t = types[i];
    if (t == C::CLASS || t == C::STRUCT) {
      in_type_header = true;
    } else if (t == C::SEMICOLON) {
      in_type_header = false;
    } else if (groups_.anywhere[i] != 0) {
      const std::size_t open = opened_at[i - 1];
      if (in_type_header || (open >= 2 && types[open - 2] == new_)) groups_.anywhere[i] = 0;
    }
  }
  return true;
}

}  // namespace hotspots_lumora::languages
