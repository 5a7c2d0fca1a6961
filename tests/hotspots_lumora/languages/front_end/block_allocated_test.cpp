// Objects carved from blocks keep their own bytes: none overlaps another, whatever their sizes
// and wherever they are freed, and a block's space is given out again only once every object
// in it is gone (the bytes of those still alive stay as written).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include <unistd.h>
#include <vector>

#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
#include "veltarion/util/workers.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

struct Carved {
  unsigned char* bytes;
  std::size_t size;
  unsigned char mark;
};

Carved carve(std::size_t size, unsigned char mark) {
  auto* bytes = static_cast<unsigned char*>(hl::block_allocate(size));
  std::memset(bytes, mark, size);
  return {bytes, size, mark};
}

bool intact(const Carved& c) {
  for (std::size_t i = 0; i < c.size; ++i) {
    if (c.bytes[i] != c.mark) return false;
  }
  return true;
}

// Sizes of tokens and contexts, odd ones, and ones past a block's share (their own blocks).
const std::vector<std::size_t> kSizes = {1, 8, 16, 24, 40, 72, 120, 200, 1000, 8191, 8193, 70000, 200000};

TEST(BlockAllocated, ObjectsOfAnySizeKeepTheirBytesAndAlignment) {
  std::vector<Carved> carved;
  for (int round = 0; round < 3000; ++round) {
    const std::size_t size = kSizes[static_cast<std::size_t>(round) % kSizes.size()];
    carved.push_back(carve(size, static_cast<unsigned char>(round)));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(carved.back().bytes) % alignof(std::max_align_t), 0u);
  }
  for (const Carved& c : carved) ASSERT_TRUE(intact(c));
  for (const Carved& c : carved) hl::block_free(c.bytes);
  hl::block_free(nullptr);
}

TEST(BlockAllocated, FreeingSomeLeavesTheOthersAsWritten) {
  // Free every other object, carve as many again into the freed space's blocks, and check
  // that the survivors were not handed out a second time.
  std::vector<Carved> kept;
  std::vector<Carved> freed;
  for (int i = 0; i < 20000; ++i) {
    Carved c = carve(48, static_cast<unsigned char>(i % 251));
    (i % 2 == 0 ? kept : freed).push_back(c);
  }
  for (const Carved& c : freed) hl::block_free(c.bytes);
  std::vector<Carved> later;
  for (int i = 0; i < 20000; ++i) later.push_back(carve(48, 0xA5));
  for (const Carved& c : kept) ASSERT_TRUE(intact(c));
  for (const Carved& c : later) ASSERT_TRUE(intact(c));
  for (const Carved& c : kept) hl::block_free(c.bytes);
  for (const Carved& c : later) hl::block_free(c.bytes);
}

TEST(BlockAllocated, ObjectsMayBeFreedOnAnotherThreadAndAfterTheirThreadEnded) {
  std::vector<Carved> made_there;
  std::thread maker([&made_there] {
    for (int i = 0; i < 5000; ++i) made_there.push_back(carve(kSizes[static_cast<std::size_t>(i) % kSizes.size()], 0x3C));
  });
  maker.join();
  std::vector<Carved> made_here;
  for (int i = 0; i < 5000; ++i) made_here.push_back(carve(64, 0xC3));
  std::thread freer([&made_here] {
    for (const Carved& c : made_here) hl::block_free(c.bytes);
  });
  for (const Carved& c : made_there) ASSERT_TRUE(intact(c));
  for (const Carved& c : made_there) hl::block_free(c.bytes);
  freer.join();
}

// A class that names the base is made and freed through the blocks, also as a base pointer.
struct Node : hl::BlockAllocated {
  virtual ~Node() = default;
  std::uint64_t value = 0;
};
struct Leaf : Node {
  explicit Leaf(std::uint64_t v) { value = v; }
  unsigned char padding[100] = {};
};

TEST(BlockAllocated, DerivedObjectsAreMadeAndDeletedThroughTheBase) {
  std::vector<Node*> nodes;
  for (std::uint64_t i = 0; i < 10000; ++i) nodes.push_back(i % 3 == 0 ? new Leaf(i) : new Node());
  for (std::uint64_t i = 0; i < nodes.size(); ++i) ASSERT_EQ(nodes[i]->value, i % 3 == 0 ? i : 0);
  for (Node* n : nodes) delete n;
}

// Blocks are memory like any other under a review's ceiling: running out while carving them
// ends the process through the ceiling, never as a bare std::bad_alloc that a caller could take
// for the review's own failure. (The ceiling is 64 MiB above what the process takes now: its
// address space, or under a sanitizer, whose ceiling is the resident size, its resident pages.)
TEST(BlockAllocatedDeathTest, RunningOutWhileCarvingMeetsTheMemoryCeiling) {
  EXPECT_EXIT(
      {
        std::size_t pages = 0;
        std::size_t resident = 0;
        std::ifstream("/proc/self/statm") >> pages >> resident;
        if (!veltarion::util::workers::kAddressSpaceLimitWorks) pages = resident;
        const std::size_t taken = pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        veltarion::util::workers::set_memory_ceiling(taken + (std::size_t{64} << 20), [] { std::_Exit(12); });
        for (;;) std::memset(hl::block_allocate(200000), 1, 200000);
      },
      ::testing::ExitedWithCode(12), "");
}

}  // namespace
