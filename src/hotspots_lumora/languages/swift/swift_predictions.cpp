#include "hotspots_lumora/languages/swift/swift_predictions.hpp"

#include "hotspots_lumora/languages/swift/swift_words.hpp"

namespace hotspots_lumora::languages::swift {

bool SwiftNestingPredictions::prepare(const std::vector<std::size_t>& types) {
  const std::size_t n = types.size();
  close_ = paired_by_count(types, P::OPENING_BRACE, P::CLOSING_BRACE, kNone);
  next_brace_ = next_index_where(n, [&](std::size_t i) {
    return types[i] == P::OPENING_BRACE || types[i] == P::CLOSING_BRACE || types[i] == antlr4::Token::EOF;
  });
  return true;
}

std::size_t SwiftNestingPredictions::own_prediction(std::size_t index, std::size_t decision,
                                                    antlr4::ParserRuleContext* outer_context) {
  if (getPredictionMode() != antlr4::atn::PredictionMode::SLL) return 0;
  const std::vector<std::size_t>& t = types();
  const std::size_t next = t[index];
  // The construct reading holds while the header fits its rule and the body's brace is closed:
  // a body whose braces pair is always one of the grammar's (every token plain, every pair a
  // block), and no reading of a body can close it sooner than its pairing '}' nor at all where
  // none follows. A header (a condition, a for-each part) takes any token but '{', so it runs to
  // the first '{'; a '}' in it is taken as plain at once, as that reading leaves a block open
  // in a text whose braces pair. An else's block and a repeat-while's come right after the
  // keyword: no header can meet a '}' first, and the engine answers them.
  if (decision == kExpression) {
    if (!holds_type(kConstructKeywords, next) || next == P::ELSE || next == P::REPEAT) return 0;
    const std::size_t brace = next_brace_[index + 1];
    if (t[brace] != P::OPENING_BRACE) return kPlainToken;
    if (next == P::FOR) {
      // the part before `in` holds a token at least, and no `in`
      std::size_t in = index + 1;
      while (in < brace && t[in] != P::IN) ++in;
      if (in == brace || in == index + 1) return kPlainToken;
    } else if (brace == index + 1) {
      return kPlainToken;  // a condition holds a token at least
    }
    return close_[brace] != kNone ? kConstruct : kPlainToken;
  }
  if (decision == kConditionLoop && outer_context != nullptr) {
    const auto* caller = dynamic_cast<antlr4::ParserRuleContext*>(outer_context->parent);
    // After its first token a repeat-while condition ends: whatever follows can go on the
    // enclosing block, and the shorter reading wins.
    if (caller != nullptr && caller->getRuleIndex() == P::RuleRepeat_while_loop) return kLeave;
    if (next == P::OPENING_BRACE) return kLeave;
    // Any other token but the end goes on the condition: its body needs a '{'.
    if (next != antlr4::Token::EOF) return kTakeOneMore;
  }
  return 0;
}

}  // namespace hotspots_lumora::languages::swift
