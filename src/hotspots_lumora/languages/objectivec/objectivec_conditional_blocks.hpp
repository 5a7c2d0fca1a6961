#pragma once

// The braced blocks of an Objective-C text whose braces do not pair as its bodies' rules read
// them. In a body or block the first branch of a conditional (from #if, #ifdef or #ifndef to
// its #else, #elif or #endif, the conditionals inside it nesting) is one run whose braces do not
// count; the branches after it are the body's own. Where that first branch pairs its braces on
// its own (closing none that was open before it and leaving none open) and ends, a block's
// braces pair as they stand, and the fast stage may pass over it whole (balanced_blocks.hpp); a
// block that holds any other conditional is read as written. A conditional nested in a first
// branch is held to the same, which asks more than the rules need: such blocks are rare.

#include <cstddef>
#include <vector>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/cpp/unbalanced_conditionals.hpp"
#include "hotspots_lumora/languages/lexing/stream_tokens.hpp"

namespace hotspots_lumora::languages {

class ConditionalHoldingBlocks {
 public:
  // The token types of a grammar of the Objective-C shared token set, named as the C-family
  // conditionals' (unbalanced_conditionals.hpp); no word there carries a brace.
  struct Types {
    std::size_t OPEN;
    std::size_t CLOSE;
    std::size_t IF;
    std::size_t IFDEF;
    std::size_t IFNDEF;
    std::size_t IN_PLACE;
    std::size_t ELSE;
    std::size_t ELIF;
    std::size_t ENDIF;
    static constexpr std::size_t BLOCK_HEAD = kNoType;
  };

  explicit ConditionalHoldingBlocks(const Types& types) : t_(types) {}

  // Whether the block that `opener` (a '{' of `tokens`) opens holds a conditional whose first
  // branch does not pair its braces or never ends.
  bool holds(antlr4::CommonTokenStream& tokens, const antlr4::Token* opener) {
    if (&tokens != seen_ || tokens.size() != holds_.size()) find(tokens);
    const std::size_t at = opener->getTokenIndex();
    return at < holds_.size() && holds_[at];
  }

 private:
  void find(antlr4::CommonTokenStream& tokens) {
    seen_ = &tokens;
    tokens.fill();
    const auto& all = tokens_of(tokens);
    const std::size_t channel = channel_of(tokens);
    holds_.assign(all.size(), false);
    types_.clear();
    indexes_.clear();
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (all[i]->getChannel() != channel) continue;
      types_.push_back(all[i]->getType());
      indexes_.push_back(i);
    }
    // The blocks open at each token as their braces pair; every one open at a conditional that
    // does not pair holds it (those below a holding one hold it already).
    std::vector<std::size_t> open;
    for (std::size_t k = 0; k < types_.size(); ++k) {
      const std::size_t type = types_[k];
      if (type == t_.OPEN) {
        open.push_back(indexes_[k]);
      } else if (type == t_.CLOSE) {
        if (!open.empty()) open.pop_back();
      } else if (opens_conditional(type) && !open.empty() && !holds_[open.back()] && !first_branch_pairs(k)) {
        for (auto o = open.rbegin(); o != open.rend() && !holds_[*o]; ++o) holds_[*o] = true;
      }
    }
  }

  bool opens_conditional(std::size_t type) const { return type == t_.IF || type == t_.IFDEF || type == t_.IFNDEF; }

  // Whether the first branch of the conditional at `k` ends, with its braces paired.
  bool first_branch_pairs(std::size_t k) const {
    const BranchBraces b = branch_braces([this](std::size_t j) { return types_[j]; }, types_.size(), k, t_);
    return b.end < types_.size() && !b.unpaired && b.braces == 0;
  }

  Types t_;
  const antlr4::CommonTokenStream* seen_ = nullptr;
  std::vector<bool> holds_;
  std::vector<std::size_t> types_;
  std::vector<std::size_t> indexes_;
};

}  // namespace hotspots_lumora::languages
