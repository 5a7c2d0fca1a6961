#include "hotspots_lumora/languages/front_end/stack_room.hpp"

#include <pthread.h>

#include <algorithm>
#include <cstddef>

namespace hotspots_lumora::languages {

namespace {

// The lowest address of this thread's stack, and how much room above it counts as nearly
// exhausted.
struct StackBounds {
  const char* low = nullptr;
  std::size_t margin = 0;
};

StackBounds stack_bounds_of_this_thread() {
  StackBounds b;
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return b;
  void* low = nullptr;
  std::size_t size = 0;
  if (pthread_attr_getstack(&attributes, &low, &size) == 0 && low != nullptr) {
    b.low = static_cast<const char*>(low);
    b.margin = std::min<std::size_t>(size / 4, std::size_t{1} << 20);
  }
  pthread_attr_destroy(&attributes);
  return b;
}

}  // namespace

bool stack_nearly_exhausted() {
  thread_local const StackBounds bounds = stack_bounds_of_this_thread();
  if (bounds.low == nullptr) return false;
  const char here = 0;
  return &here < bounds.low + bounds.margin;
}

}  // namespace hotspots_lumora::languages
