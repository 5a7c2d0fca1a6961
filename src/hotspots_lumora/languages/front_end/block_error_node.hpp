#pragma once

// The error nodes of a parse that recovers, carved from the blocks as its rule contexts are.
// Recovery over a long stretch that is no code (a file of data terms, say) makes one node for
// every token it passes, and the runtime's own node is allocated and freed alone, each time
// through its virtual bases: on such a file that was a fifth of the review.

#include <antlr4-runtime.h>
#include <tree/ErrorNodeImpl.h>

#include "hotspots_lumora/languages/front_end/block_allocated.hpp"

namespace hotspots_lumora::languages {

class BlockErrorNode final : public antlr4::tree::ErrorNodeImpl, public BlockAllocated {
 public:
  explicit BlockErrorNode(antlr4::Token* token)
      : antlr4::tree::TerminalNodeImpl(token), antlr4::tree::ErrorNodeImpl(token) {}
  using BlockAllocated::operator new;
  using BlockAllocated::operator delete;
};

}  // namespace hotspots_lumora::languages
