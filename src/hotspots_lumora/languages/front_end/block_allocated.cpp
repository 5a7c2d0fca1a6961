#include "hotspots_lumora/languages/front_end/block_allocated.hpp"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace hotspots_lumora::languages {

namespace {

// Blocks are aligned to their size, so an object's block is found from its address alone. An
// object larger than a block's share gets a block of its own, rounded up to whole blocks.
constexpr std::size_t kBlockSize = std::size_t{64} << 10;
constexpr std::size_t kAlignment = alignof(std::max_align_t);
constexpr std::size_t kLargest = kBlockSize / 8;

struct alignas(kAlignment) BlockHeader {
  // The objects in the block that are still alive, and one more while a thread carves from it.
  std::atomic<std::size_t> holds;
};

void release(BlockHeader* block) noexcept {
  if (block->holds.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    block->~BlockHeader();
    ::operator delete(block, std::align_val_t{kBlockSize});
  }
}

BlockHeader* new_block(std::size_t bytes, std::size_t holds) {
  // Through operator new, so that running out meets the memory ceiling as any allocation does.
  void* memory = ::operator new((bytes + kBlockSize - 1) / kBlockSize * kBlockSize, std::align_val_t{kBlockSize});
  return new (memory) BlockHeader{holds};
}

// The block a thread carves from, held by it until it moves on or ends.
struct Carver {
  BlockHeader* block = nullptr;
  char* next = nullptr;
  char* end = nullptr;
  Carver() = default;
  Carver(const Carver&) = delete;
  Carver& operator=(const Carver&) = delete;
  ~Carver() {
    if (block != nullptr) release(block);
  }
};

thread_local Carver carver;

}  // namespace

void* block_allocate(std::size_t size) {
  size = (size + kAlignment - 1) / kAlignment * kAlignment;
  if (size > kLargest) {
    BlockHeader* own = new_block(sizeof(BlockHeader) + size, 1);
    return own + 1;
  }
  Carver& c = carver;
  if (c.block == nullptr || static_cast<std::size_t>(c.end - c.next) < size) {
    BlockHeader* fresh = new_block(kBlockSize, 1);
    if (c.block != nullptr) release(c.block);
    c.block = fresh;
    c.next = reinterpret_cast<char*>(fresh + 1);
    c.end = reinterpret_cast<char*>(fresh) + kBlockSize;
  }
  c.block->holds.fetch_add(1, std::memory_order_relaxed);
  void* object = c.next;
  c.next += size;
  return object;
}

void block_free(void* object) noexcept {
  if (object == nullptr) return;
  const auto address = reinterpret_cast<std::uintptr_t>(object);
  release(reinterpret_cast<BlockHeader*>(address & ~static_cast<std::uintptr_t>(kBlockSize - 1)));
}

}  // namespace hotspots_lumora::languages
