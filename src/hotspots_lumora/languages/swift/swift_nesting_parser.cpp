#include "hotspots_lumora/languages/swift/swift_nesting_parser.hpp"

namespace hotspots_lumora::languages::swift {

using P = generated::SwiftNestedComplexityParser;

std::size_t SwiftNestingPredictions::adaptivePredict(antlr4::TokenStream* input, std::size_t decision,
                                                     antlr4::ParserRuleContext* outer_context) {
  if (decision == kConditionLoop && getPredictionMode() == antlr4::atn::PredictionMode::SLL &&
      outer_context != nullptr) {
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
