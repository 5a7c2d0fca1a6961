#include "hotspots_lumora/languages/swift/swift_nesting_parser.hpp"

namespace hotspots_lumora::languages::swift {

using P = generated::SwiftNestedComplexityParser;

bool SwiftNestingPredictions::closing_brace_first(antlr4::TokenStream* input) {
  const std::size_t from = input->index() + 1;
  if (input == looked_in_ && looked_from_ <= from && from <= brace_at_) return closing_first_;
  std::ptrdiff_t k = 2;
  std::size_t type = input->LA(k);
  while (type != P::OPENING_BRACE && type != P::CLOSING_BRACE && type != antlr4::Token::EOF) type = input->LA(++k);
  looked_in_ = input;
  looked_from_ = from;
  brace_at_ = input->index() + static_cast<std::size_t>(k) - 1;
  closing_first_ = type != P::OPENING_BRACE;
  return closing_first_;
}

std::size_t SwiftNestingPredictions::adaptivePredict(antlr4::TokenStream* input, std::size_t decision,
                                                     antlr4::ParserRuleContext* outer_context) {
  const bool fast = getPredictionMode() == antlr4::atn::PredictionMode::SLL;
  if (decision == kExpression && fast) {
    const std::size_t keyword = input->LA(1);
    const bool has_header =
        keyword == P::IF || keyword == P::SWITCH || keyword == P::WHILE || keyword == P::FOR;
    if (has_header && closing_brace_first(input)) return kPlainToken;
  }
  if (decision == kConditionLoop && fast && outer_context != nullptr) {
    const auto* caller = dynamic_cast<antlr4::ParserRuleContext*>(outer_context->parent);
    // After its first token a repeat-while condition ends: whatever follows can go on the
    // enclosing block, and the shorter reading wins.
    if (caller != nullptr && caller->getRuleIndex() == P::RuleRepeat_while_loop) return kLeave;
    const std::size_t next = input->LA(1);
    if (next == P::OPENING_BRACE) return kLeave;
    // Any other token but the end goes on the condition: its body needs a '{'.
    if (next != antlr4::Token::EOF) return kTakeOneMore;
  }
  return TypedClosureSimulator::adaptivePredict(input, decision, outer_context);
}

}  // namespace hotspots_lumora::languages::swift
