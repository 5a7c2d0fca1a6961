#include "hotspots_lumora/languages/perl/perl_predictions.hpp"

namespace hotspots_lumora::languages {

namespace {

constexpr std::size_t kEof = antlr4::Token::EOF;
// The scan grammar's declaration alternative of `expression`.
constexpr std::size_t kDeclaration = 1;
constexpr std::size_t kNoPair = static_cast<std::size_t>(-1);

// The nesting grammar's alternatives of `expression`, in the grammar's order.
constexpr std::size_t kComplexity = 1;
constexpr std::size_t kAnything = 3;

}  // namespace

bool PerlScanPredictions::prepare(const std::vector<std::size_t>& types) {
  closing_brace_ = paired_by_count(types, P::LeftBrace, P::RightBrace, kNoPair);
  return true;
}

std::size_t PerlScanPredictions::own_prediction(std::size_t i, std::size_t decision,
                                                antlr4::ParserRuleContext* /*outer_context*/) {
  // The engine's predictions stay in the fast stage's contexts, in both stages.
  if (getPredictionMode() != antlr4::atn::PredictionMode::SLL) setPredictionMode(antlr4::atn::PredictionMode::SLL);
  const auto& t = types();
  if (i >= t.size() || t[i] != P::SUB || decision != expression_decision_) return 0;
  const bool named = t[i + 1] == P::ID || t[i + 1] == P::QUALIFIED_ID;
  return named && t[i + 2] == P::LeftBrace && closing_brace_[i + 2] != kNoPair ? kDeclaration : 0;
}

bool perl_brackets_nest(const std::vector<std::size_t>& types, std::vector<std::size_t>& match) {
  using P = generated::PerlNestedComplexityParser;
  match.assign(types.size(), types.size());
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < types.size(); ++i) {
    const std::size_t t = types[i];
    if (t == P::LeftBrace || t == P::LeftParen) {
      open.push_back(i);
    } else if (t == P::RightBrace || t == P::RightParen) {
      const std::size_t opener = t == P::RightBrace ? P::LeftBrace : P::LeftParen;
      if (open.empty() || types[open.back()] != opener) return false;
      match[open.back()] = i;
      open.pop_back();
    }
  }
  return open.empty();
}

bool PerlNestingPredictions::prepare(const std::vector<std::size_t>& types) {
  nested_ = perl_brackets_nest(types, match_) && expression_decision_ != kNoDecision &&
            conditions_loop_exit_alt_ != 0 && my_type_ != 0;
  // Every text comes to own_prediction, which keeps the engine's predictions in the fast
  // stage's contexts.
  return true;
}

bool PerlNestingPredictions::block_after(std::size_t k) const {
  const auto& t = types();
  while (k < t.size()) {
    if (t[k] == P::LeftBrace) return true;
    if (t[k] == P::RightParen || t[k] == kEof) return false;
    k = after_condition(k);
  }
  return false;
}

bool PerlNestingPredictions::for_construct_at(std::size_t i) const {
  const auto& t = types();
  if (perl_condition_and_block(t, match_, i + 1)) return true;
  // `for my`: at least one condition, then a block.
  if (i + 2 >= t.size() || t[i + 1] != my_type_ || t[i + 2] == P::RightParen || t[i + 2] == kEof) return false;
  return block_after(after_condition(i + 2));
}

std::size_t PerlNestingPredictions::own_prediction(std::size_t i, std::size_t decision,
                                                   antlr4::ParserRuleContext* /*outer_context*/) {
  if (getPredictionMode() != antlr4::atn::PredictionMode::SLL) setPredictionMode(antlr4::atn::PredictionMode::SLL);
  if (!nested_ || i >= types().size()) return 0;
  if (decision == expression_decision_) {
    if (types()[i] != P::FOR) return 0;
    return for_construct_at(i) ? kComplexity : kAnything;
  }
  if (decision == conditions_loop_decision_ && types()[i] == P::LeftBrace) {
    // The block may end the conditions here; another condition is this '{' and more before a
    // later block.
    return loop_choice(conditions_loop_exit_alt_, block_after(i + 1), true);
  }
  return 0;
}

}  // namespace hotspots_lumora::languages
