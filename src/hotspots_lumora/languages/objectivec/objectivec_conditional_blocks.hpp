#pragma once

// The conditionals that make an Objective-C block be read as written in the fast stage (the
// constructs balanced_blocks.hpp asks about): its braces do not pair as the bodies' rules read
// them. In a body or block the first branch of a conditional (from #if, #ifdef or #ifndef to
// its #else, #elif or #endif, the conditionals inside it nesting) is one run whose braces do not
// count; the branches after it are the body's own. Where that first branch pairs its braces on
// its own (closing none that was open before it and leaving none open) and ends, a block's
// braces pair as they stand, and the fast stage may pass over it whole (balanced_blocks.hpp); a
// block that holds any other conditional is read as written. A conditional nested in a first
// branch is held to the same, which asks more than the rules need: such blocks are rare.

#include <cstddef>
#include <span>

#include "hotspots_lumora/languages/cpp/unbalanced_conditionals.hpp"
#include "hotspots_lumora/languages/prediction/balanced_blocks.hpp"

namespace hotspots_lumora::languages {

class ConditionalHoldingBlocks final : public HeldConstructs {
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

  // Whether the token at `at` opens a conditional whose first branch does not pair its braces
  // or never ends: every block open there holds it.
  bool holds(std::span<const std::size_t> types, std::size_t at) const override {
    const std::size_t type = types[at];
    if (type != t_.IF && type != t_.IFDEF && type != t_.IFNDEF) return false;
    const BranchBraces b = branch_braces([&types](std::size_t j) { return types[j]; }, types.size(), at, t_);
    return b.end >= types.size() || b.unpaired || b.braces != 0;
  }

 private:
  Types t_;
};

}  // namespace hotspots_lumora::languages
