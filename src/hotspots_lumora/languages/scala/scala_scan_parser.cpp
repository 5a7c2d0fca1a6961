#include "hotspots_lumora/languages/scala/scala_scan_parser.hpp"

namespace hotspots_lumora::languages {

using P = generated::ScalaParser;

ScalaScanPredictions::ScalaScanPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn,
                                           std::vector<antlr4::dfa::DFA>& dfa,
                                           antlr4::atn::PredictionContextCache& cache)
    : TypedClosureSimulator(parser, atn, dfa, cache),
      expression_(decision_of(atn, P::RuleExpression)),
      scope_alt_(alt_entering_rule(atn, expression_, P::RuleTop_level_method_scope)),
      first_tokens_(FirstTokenAlternatives::of(atn)) {}

std::size_t ScalaScanPredictions::adaptivePredict(antlr4::TokenStream* input, std::size_t decision,
                                                  antlr4::ParserRuleContext* outer_context) {
  if (decision == expression_ && scope_alt_ != 0 &&
      getPredictionMode() == antlr4::atn::PredictionMode::SLL) {
    if (auto* tokens = dynamic_cast<antlr4::BufferedTokenStream*>(input)) {
      if (const std::size_t alt = scope_fits(*tokens, input->index()); alt != 0) return alt;
    }
  }
  if (answer_first_tokens_) {
    if (const std::size_t alt = first_tokens_.only_alternative(decision, input->LA(1))) return alt;
  }
  return ParserATNSimulator::adaptivePredict(input, decision, outer_context);
}

// The lexer skips every token it does not hand on, so the stream's tokens are those the parser
// reads, one after the other.
std::size_t ScalaScanPredictions::scope_fits(antlr4::BufferedTokenStream& tokens, std::size_t index) const {
  const std::size_t n = tokens.size();
  const auto type_at = [&](std::size_t i) { return i < n ? tokens.get(i)->getType() : antlr4::Token::EOF; };
  const std::size_t keyword = type_at(index);
  if (keyword != P::CLASS && keyword != P::OBJECT && keyword != P::TRAIT) return 0;
  const std::size_t name = type_at(index + 1);
  if (name != P::ID_WORD && name != P::ID_SPECIAL) return 0;
  std::size_t i = index + 2;
  for (;; ++i) {
    const std::size_t t = type_at(i);
    if (t == P::LeftBrace) break;
    if (t == P::DEF || t == P::CLASS || t == P::OBJECT || t == P::TRAIT || t == P::BLOCK_END ||
        t == P::RightBrace || t == antlr4::Token::EOF) {
      return 0;
    }
  }
  std::size_t depth = 0;
  for (;; ++i) {
    const std::size_t t = type_at(i);
    if (t == antlr4::Token::EOF) return 0;
    if (t == P::LeftBrace) {
      ++depth;
    } else if (t == P::RightBrace || t == P::BLOCK_END) {
      if (--depth == 0) return scope_alt_;
    }
  }
}

}  // namespace hotspots_lumora::languages
