#include "hotspots_lumora/languages/csharp/csharp_scan_parser.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/prediction/bodies_after_parens.hpp"

namespace hotspots_lumora::languages {

namespace {

using P = generated::CSharpMicroParser;

// The groups a token spoils: `namespace` every one around it (statements do not take it), and
// in the scan `class` every one but the brace it stands in (statements do not take it, a
// type's or namespace's items do, and wherever both readings meet the type's wins), conditional
// directives as conditional_spoils tells of `types`.
template <class G>
auto spoiling(const std::vector<std::size_t>& types, bool class_spoils) {
  auto exposed = std::make_shared<std::vector<char>>();
  std::vector<Spoilt> spoilt =
      conditional_spoils(types, {{G::PRE_PROC_IF, G::PRE_PROC_IFDEF, G::PRE_PROC_IFNDEF}, G::PRE_PROC_ELSE,
                                 G::PRE_PROC_ENDIF, G::LeftBrace, G::RightBrace}, *exposed);
  std::vector<std::size_t> open;  // brackets open, innermost last
  for (std::size_t i = 0; i < types.size(); ++i) {
    const std::size_t t = types[i];
    if (t == G::LeftBrace || t == G::LeftParen) {
      open.push_back(i);
    } else if ((t == G::RightBrace || t == G::RightParen) && !open.empty()) {
      open.pop_back();
    } else if (t == G::NAMESPACE) {
      spoilt[i] = {0, kEveryGroup};
    } else if (class_spoils && t == G::CLASS) {
      const bool in_braces = !open.empty() && types[open.back()] == G::LeftBrace;
      spoilt[i] = {0, in_braces ? open.back() : kEveryGroup};
    }
  }
  return [spoilt = std::move(spoilt), exposed](std::size_t i, std::size_t) { return spoilt[i]; };
}

using C = generated::CSharpCohesionParser;

}  // namespace

CSharpMemberPredictions::CSharpMemberPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn,
                                                 std::vector<antlr4::dfa::DFA>& dfa,
                                                 antlr4::atn::PredictionContextCache& cache, std::size_t decision,
                                                 std::size_t other_decision, std::size_t third_decision)
    : TokenTablePredictions(parser, atn, dfa, cache),
      decision_(decision),
      other_decision_(other_decision),
      third_decision_(third_decision) {}

std::size_t CSharpMemberPredictions::own_prediction(std::size_t index, std::size_t decision,
                                                    antlr4::ParserRuleContext* outer_context) {
  if ((decision != decision_ && decision != other_decision_ && decision != third_decision_) ||
      getPredictionMode() != antlr4::atn::PredictionMode::SLL) {
    return 0;
  }
  return predict_passing_over(index, decision, outer_context, groups_);
}

CSharpScanPredictions::CSharpScanPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn,
                                             std::vector<antlr4::dfa::DFA>& dfa,
                                             antlr4::atn::PredictionContextCache& cache)
    : CSharpMemberPredictions(parser, atn, dfa, cache, decision_of(atn, P::RuleExpression)) {
  member_decision_ = alternatives_decision_of(atn, P::RuleExpression);
  lone_token_alt_ = alt_entering_rule(atn, member_decision_, P::RuleAnything);
  // Every token but those that begin another member: a type, an initialiser, a conditional's
  // directive, a namespace or a block (or a brace the lone token does not take).
  const antlr4::dfa::Vocabulary& v = parser->getVocabulary();
  begins_a_head_or_lone_token_.assign(v.getMaxTokenType() + 1, 1);
  const std::size_t others[] = {P::CLASS,          P::STRUCT,         P::RECORD,      literal_token_type(v, "'='"),
                                P::PRE_PROC_IF,    P::PRE_PROC_IFDEF, P::PRE_PROC_IFNDEF, P::PRE_PROC_ELSE,
                                P::PRE_PROC_ENDIF, P::NAMESPACE,      P::LeftBrace,   P::RightBrace};
  for (const std::size_t t : others) {
    begins_a_head_or_lone_token_[t] = 0;
  }
}

bool CSharpScanPredictions::prepare(const std::vector<std::size_t>& types) {
  lone_token_.assign(types.size(), 0);
  bool paren_ahead = false;
  for (std::size_t i = types.size(); i-- > 0;) {
    const std::size_t t = types[i];
    if (t == P::LeftParen) {
      paren_ahead = true;
    } else if (t == P::LeftBrace || t == P::RightBrace || t == P::SEMICOLON || t == antlr4::Token::EOF) {
      paren_ahead = false;
    }
    lone_token_[i] = !paren_ahead && t < begins_a_head_or_lone_token_.size() && begins_a_head_or_lone_token_[t];
  }
  // The groups of `types`, none where they do not nest.
  struct Block {
    std::size_t index;
    bool in_parens;  // a parenthesis is open around it
    bool spoilt;
  };
  std::vector<Block> blocks;  // braces open, innermost last
  std::size_t parens = 0;
  const auto spoilt_by = spoiling<P>(types, true);
  return mark_bodies_after_parens_spoilt_by(
      types, {P::LeftParen, P::RightParen, P::LeftBrace, P::RightBrace}, groups_, spoilt_by,
      [&](std::size_t i, std::size_t t, std::size_t, std::size_t) {
        if (const Spoilt s = spoilt_by(i, t); s.any()) {
          for (Block& b : blocks) b.spoilt = b.spoilt || s.of(b.index);
        } else if (t == P::LeftParen) {
          ++parens;
        } else if (t == P::RightParen) {
          --parens;
        } else if (t == P::LeftBrace) {
          blocks.push_back({i, parens > 0, false});
        } else if (t == P::RightBrace) {
          // Outside parentheses every reading takes a brace's inside as a block's (see the header).
          const Block b = blocks.back();
          blocks.pop_back();
          if (!b.spoilt && !b.in_parens && groups_.anywhere[b.index] == 0) groups_.anywhere[b.index] = i;
        }
      });
}

std::size_t CSharpScanPredictions::own_prediction(std::size_t index, std::size_t decision,
                                                  antlr4::ParserRuleContext* outer_context) {
  if (decision == member_decision_ && lone_token_alt_ != 0 && index < lone_token_.size() &&
      lone_token_[index] && getPredictionMode() == antlr4::atn::PredictionMode::SLL) {
    ++lone_tokens_answered_;
    return lone_token_alt_;
  }
  return CSharpMemberPredictions::own_prediction(index, decision, outer_context);
}

CSharpCohesionPredictions::CSharpCohesionPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn,
                                                     std::vector<antlr4::dfa::DFA>& dfa,
                                                     antlr4::atn::PredictionContextCache& cache)
    : CSharpMemberPredictions(parser, atn, dfa, cache, alternatives_decision_of(atn, C::RuleExpression),
                              alternatives_decision_of(atn, C::RuleInside_class_expression),
                              decision_of(atn, C::RuleClass_declaration, antlr4::atn::ATNState::STAR_LOOP_ENTRY)),
      new_(literal_token_type(parser->getVocabulary(), "'new'")),
      get_(literal_token_type(parser->getVocabulary(), "'get'")),
      set_(literal_token_type(parser->getVocabulary(), "'set'")) {}

bool CSharpCohesionPredictions::opens_accessors(const std::vector<std::size_t>& types, std::size_t brace) const {
  auto accessor = [&](std::size_t i) { return i < types.size() && (types[i] == get_ || types[i] == set_); };
  const std::size_t first = types[brace + 1];
  return accessor(brace + 1) ||
         ((first == C::PRIVATE || first == C::PUBLIC || first == C::INTERNAL) && accessor(brace + 2));
}

bool CSharpCohesionPredictions::prepare(const std::vector<std::size_t>& types) {
  std::vector<std::size_t> opened_at(types.size(), 0);  // at each ')', where its '(' stands
  std::vector<std::size_t> parens;
  struct Block {
    std::size_t index;
    bool spoilt;
  };
  std::vector<Block> blocks;                             // braces open, innermost last
  std::vector<std::size_t> closed_at(types.size(), 0);  // at each '{' whose inside spoils nothing, its '}'
  const auto spoilt_by = spoiling<C>(types, false);
  const bool nest = mark_bodies_after_parens_spoilt_by(
      types, {C::LeftParen, C::RightParen, C::LeftBrace, C::RightBrace}, groups_, spoilt_by,
      [&](std::size_t i, std::size_t t, std::size_t, std::size_t) {
        if (const Spoilt s = spoilt_by(i, t); s.any()) {
          for (Block& b : blocks) b.spoilt = b.spoilt || s.of(b.index);
        } else if (t == C::LeftParen) {
          parens.push_back(i);
        } else if (t == C::RightParen && !parens.empty()) {
          opened_at[i] = parens.back();
          parens.pop_back();
        } else if (t == C::LeftBrace) {
          blocks.push_back({i, false});
        } else if (t == C::RightBrace && !blocks.empty()) {
          if (!blocks.back().spoilt) closed_at[blocks.back().index] = i;
          blocks.pop_back();
        }
      });
  if (!nest) return false;
  bool in_type_header = false;  // a `class` or `struct` stands before, with no ';' since
  std::size_t type_body = 0;    // where the body of the type named last may open, 0 for none
  std::size_t depth = 0;        // parentheses open
  for (std::size_t i = 0; i < types.size(); ++i) {
    const std::size_t t = types[i];
    if (t == C::LeftParen) {
      ++depth;
    } else if (t == C::RightParen) {
      --depth;
    } else if (t == C::CLASS || t == C::STRUCT) {
      in_type_header = true;
      if (i + 1 < types.size() && types[i + 1] == C::ID) type_body = i + 2;
    } else if (t == C::SEMICOLON) {
      in_type_header = false;
      type_body = 0;
    } else if (groups_.anywhere[i] != 0) {
      const std::size_t open = opened_at[i - 1];
      if (in_type_header || (open >= 2 && types[open - 2] == new_)) groups_.anywhere[i] = 0;
    }
    if (t != C::LeftBrace) continue;
    // A type's body (its first '{' after the name, before any ';') is passed over unless it
    // opens with an accessor, for the reasons CSharpCohesionPredictions gives.
    if (type_body != 0 && i >= type_body && depth == 0 && closed_at[i] != 0 && !opens_accessors(types, i)) {
      groups_.anywhere[i] = closed_at[i];
    }
    if (i >= type_body) type_body = 0;
  }
  return true;
}

}  // namespace hotspots_lumora::languages
