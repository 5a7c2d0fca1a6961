#pragma once

// The base of every generated parser: makes a parse cancellable and bounds its nesting.
//
// The checks run on rule entry. The runtime ends every rule from a scope guard's destructor,
// where nothing may throw, so rule exit only keeps the depth count.

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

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

// The terminal nodes of one parser's trees, made in blocks and destroyed with the parser: a
// parse makes one for every token it matches, and the runtime allocates each alone, keeps it
// in a list and frees it alone again.
class TerminalNodeBlocks {
 public:
  TerminalNodeBlocks() = default;
  TerminalNodeBlocks(const TerminalNodeBlocks&) = delete;
  TerminalNodeBlocks& operator=(const TerminalNodeBlocks&) = delete;
  ~TerminalNodeBlocks();

  antlr4::tree::TerminalNodeImpl* make(antlr4::Token* symbol);

 private:
  static constexpr std::size_t kPerBlock = 256;
  struct Block {
    alignas(antlr4::tree::TerminalNodeImpl) unsigned char bytes[kPerBlock * sizeof(antlr4::tree::TerminalNodeImpl)];
  };
  std::vector<std::unique_ptr<Block>> blocks_;
  std::size_t used_ = kPerBlock;  // nodes made in the last block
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
  // The runtime's, with the terminal nodes of a tree built without parse listeners taken from
  // the parser's blocks.
  antlr4::Token* consume() override;

  // Hides the runtime's non-virtual exitRule for the generated rule methods; never throws.
  void exitRule();

  // The scope guard every generated rule ends by (exitRule or the unrolling of a recursive
  // rule), found before the runtime's: that one wraps the action in a std::function, paid at
  // every rule of a parse; this one holds the action itself.
  template <class Action>
  struct RuleExit {
    Action action;
    ~RuleExit() { action(); }
  };
  template <class Action>
  static RuleExit<Action> finally(Action action) {
    return {std::move(action)};
  }

  std::size_t rule_depth() const { return depth_; }

 private:
  void check_entry();
  TerminalNodeBlocks terminals_;
  std::size_t depth_ = 0;
};

}  // namespace hotspots_lumora::languages
