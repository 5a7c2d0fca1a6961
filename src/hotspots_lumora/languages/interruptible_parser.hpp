#pragma once

// The base of every generated parser: makes a parse cancellable and bounds its nesting.
//
// The checks run on rule entry. The runtime ends every rule from a scope guard's destructor,
// where nothing may throw, so rule exit only keeps the depth count.

#include <cstddef>
#include <stdexcept>

#include <antlr4-runtime.h>

#include "veltarion/util/cancellation.hpp"

namespace hotspots_lumora::languages {

// The interruption of a parse: an ordinary Interrupted to every layer above.
class ParserInterrupted : public veltarion::util::Interrupted {
 public:
  const char* what() const noexcept override { return "Parser was interrupted."; }
};

// Input nested deeper than the parser's stack allows; ends as a ParseException of the file.
class NestingTooDeep : public std::runtime_error {
 public:
  explicit NestingTooDeep(std::size_t depth);  // rule levels or bracket levels
};

class InterruptibleParser : public antlr4::Parser {
 public:
  // Deep enough for any real source file, shallow enough for a worker thread's stack.
  static constexpr std::size_t kMaxRuleDepth = 2500;

  explicit InterruptibleParser(antlr4::TokenStream* input) : antlr4::Parser(input) {}

  void enterRule(antlr4::ParserRuleContext* localctx, size_t state, size_t rule_index) override;
  void enterRecursionRule(antlr4::ParserRuleContext* localctx, size_t state, size_t rule_index,
                          int precedence) override;
  using antlr4::Parser::enterRecursionRule;  // the two-argument form delegates to the above
  void unrollRecursionContexts(antlr4::ParserRuleContext* parentctx) override;
  void reset() override;

  // Hides the runtime's non-virtual exitRule for the generated rule methods; never throws.
  void exitRule();

  std::size_t rule_depth() const { return depth_; }
  // For a parser started from inside another one's rule (a look at part of its input): its
  // depth counts on from there, so that the two together stay within kMaxRuleDepth.
  void continue_at_depth(std::size_t depth) { base_depth_ = depth_ = depth; }

 private:
  void check_entry();
  std::size_t depth_ = 0;
  std::size_t base_depth_ = 0;
};

}  // namespace hotspots_lumora::languages
