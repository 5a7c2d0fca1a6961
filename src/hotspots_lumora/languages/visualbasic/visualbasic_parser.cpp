#include "hotspots_lumora/languages/visualbasic/visualbasic_parser.hpp"

namespace hotspots_lumora::languages {

namespace {

using P = generated::VisualBasicParser;

// The alternatives of a body statement (grammar order).
constexpr unsigned char kSingleLambda = 1, kMultiLineFunction = 2, kMultiLineSub = 3;

// Whether a single-line lambda's body may start with a token of `type`.
bool starts_single_line_body(std::size_t type) {
  switch (type) {
    case P::T__0:  // ','
    case P::T__5:  // '.'
    case P::IF:
    case P::LEFT_PAREN:
    case P::RIGHT_PAREN:
    case P::ID:
    case P::INTEGER:
    case P::OPERATORS:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool VisualBasicPredictions::prepare(const std::vector<std::size_t>& types) {
  lambda_alt_.assign(types.size(), 0);
  antlr4::TokenStream* tokens = parser->getTokenStream();
  // Each '(' with its ')', in one pass.
  std::vector<std::size_t> closer(types.size(), 0);
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < types.size(); ++i) {
    if (types[i] == P::LEFT_PAREN) {
      open.push_back(i);
    } else if (types[i] == P::RIGHT_PAREN && !open.empty()) {
      closer[open.back()] = i;
      open.pop_back();
    }
  }
  for (std::size_t i = 0; i + 1 < types.size(); ++i) {
    if ((types[i] != P::SUB && types[i] != P::FUNCTION) || types[i + 1] != P::LEFT_PAREN) continue;
    const std::size_t close = closer[i + 1];
    if (close == 0 || close + 1 >= types.size() || types[close + 1] == antlr4::Token::EOF) continue;
    const std::size_t next = close + 1;
    const bool later_line = tokens->get(next)->getLine() > tokens->get(close)->getLine();
    if (later_line || types[next] == P::AS) {
      lambda_alt_[i] = types[i] == P::FUNCTION ? kMultiLineFunction : kMultiLineSub;
    } else if (starts_single_line_body(types[next])) {
      lambda_alt_[i] = kSingleLambda;
    }
  }
  return true;
}

std::size_t VisualBasicPredictions::own_prediction(std::size_t index, std::size_t decision,
                                                   antlr4::ParserRuleContext* outer_context) {
  if (decision != statement_) return 0;
  // The second stage, after a syntax error, reads as the engine does, so that its recovery is
  // the engine's.
  const auto mode = getPredictionMode();
  if (mode != antlr4::atn::PredictionMode::SLL) return 0;
  if (index < lambda_alt_.size() && lambda_alt_[index] != 0) return lambda_alt_[index];
  // Elsewhere the body statement is predicted with full context in the fast stage too.
  setPredictionMode(antlr4::atn::PredictionMode::LL);
  const std::size_t alt = ParserATNSimulator::adaptivePredict(parser->getTokenStream(), decision, outer_context);
  setPredictionMode(mode);
  return alt;
}

}  // namespace hotspots_lumora::languages
