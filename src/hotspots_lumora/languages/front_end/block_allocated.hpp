#pragma once

// Objects that a parse makes by the hundred thousand and frees all together (its tokens, the
// rule contexts of its tree), carved one after another from large blocks rather than allocated
// one by one: making one moves a pointer on, and freeing one counts it off its block, which is
// freed once every object carved from it has been and its thread carves from another. Freeing
// a whole tree object by object from the general allocator cost more than making it.
//
// An object may be freed on any thread. A block is held only by what still lives in it, so a
// parse kept for later keeps no more than its own blocks (and the part of a block it shares
// with the parse before or after it).

#include <cstddef>

#include <antlr4-runtime.h>

namespace hotspots_lumora::languages {

void* block_allocate(std::size_t size);
void block_free(void* object) noexcept;

// A base whose derived classes are made and freed through the blocks.
struct BlockAllocated {
  static void* operator new(std::size_t size) { return block_allocate(size); }
  static void operator delete(void* object) noexcept { block_free(object); }
};

// The rule contexts of a generated parser whose grammar names this class as its
// `contextSuperClass`: every node of its trees but the terminals, which the parser makes in
// blocks of its own (interruptible_parser.hpp).
class BlockAllocatedContext : public antlr4::ParserRuleContext, public BlockAllocated {
 public:
  using antlr4::ParserRuleContext::ParserRuleContext;
  using BlockAllocated::operator new;
  using BlockAllocated::operator delete;
};

}  // namespace hotspots_lumora::languages
