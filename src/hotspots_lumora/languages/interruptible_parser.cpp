/*
 * Counts the rules a parse is inside and throws on entry when a cancellation is pending or the
 * depth has reached kMaxRuleDepth. Entry counts last, so a refused rule leaves depth_ unchanged;
 * both kinds of exit take one level off.
 */
#include "hotspots_lumora/languages/interruptible_parser.hpp"

#include <string>

namespace hotspots_lumora::languages {

NestingTooDeep::NestingTooDeep(std::size_t depth)
    : std::runtime_error("Input nested too deeply to parse (" + std::to_string(depth) + " levels)") {}

void InterruptibleParser::check_entry() {
  if (veltarion::util::current_token()->test_and_clear()) throw ParserInterrupted();
  // An entry at depth 2499 passes and makes 2500; the next one throws.
  if (depth_ >= kMaxRuleDepth) throw NestingTooDeep(depth_);
}

void InterruptibleParser::enterRule(antlr4::ParserRuleContext* localctx, size_t state, size_t rule_index) {
  check_entry();
  antlr4::Parser::enterRule(localctx, state, rule_index);
  ++depth_;
}

void InterruptibleParser::enterRecursionRule(antlr4::ParserRuleContext* localctx, size_t state,
                                             size_t rule_index, int precedence) {
  check_entry();
  antlr4::Parser::enterRecursionRule(localctx, state, rule_index, precedence);
  ++depth_;
}

void InterruptibleParser::unrollRecursionContexts(antlr4::ParserRuleContext* parentctx) {
  if (depth_ > 0) --depth_;
  antlr4::Parser::unrollRecursionContexts(parentctx);
}

void InterruptibleParser::exitRule() {
  if (depth_ > 0) --depth_;
  antlr4::Parser::exitRule();
}

void InterruptibleParser::reset() {
  antlr4::Parser::reset();
  // Back to the base, not zero: a parser continued at depth 40 counts from 40 again.
  depth_ = base_depth_;
}

}  // namespace hotspots_lumora::languages
