#include "hotspots_lumora/languages/swift/swift_nesting_parser.hpp"

namespace hotspots_lumora::languages::swift {

using P = generated::SwiftNestedComplexityParser;

namespace {

// Whether a '}', or the end of the text, comes before the next '{' after the current token.
bool closing_brace_first(antlr4::TokenStream* input) {
  for (std::ptrdiff_t k = 2;; ++k) {
    const std::size_t type = input->LA(k);
    if (type == P::OPENING_BRACE) return false;
    if (type == P::CLOSING_BRACE || type == antlr4::Token::EOF) return true;
  }
}

}  // namespace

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
  return ParserATNSimulator::adaptivePredict(input, decision, outer_context);
}

SwiftNestingParser::SwiftNestingParser(antlr4::TokenStream* input) : generated::SwiftNestedComplexityParser(input) {
  auto* generated = getInterpreter<antlr4::atn::ParserATNSimulator>();
  auto* shortcuts =
      new SwiftNestingPredictions(this, getATN(), generated->decisionToDFA, generated->getSharedContextCache());
  delete generated;
  _interpreter = shortcuts;
}

}  // namespace hotspots_lumora::languages::swift
