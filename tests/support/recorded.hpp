#pragma once

// What a callback running on another thread handed over, in order, with the name of the
// thread it ran on; tests await a condition over everything recorded so far.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "veltarion/util/concurrent.hpp"

namespace vx_test {

template <class T>
struct Recorded {
  std::mutex mutex;
  std::condition_variable cv;
  std::vector<T> items;
  std::vector<std::string> threads;

  void add(T item) {
    std::lock_guard lock(mutex);
    items.push_back(std::move(item));
    threads.push_back(veltarion::util::current_thread_name());
    cv.notify_all();
  }
  template <typename Pred>
  bool await(Pred pred, std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
    std::unique_lock lock(mutex);
    return cv.wait_for(lock, limit, [&] { return pred(items); });
  }
  void clear() {
    std::lock_guard lock(mutex);
    items.clear();
  }
  std::vector<T> snapshot() {
    std::lock_guard lock(mutex);
    return items;
  }
};

}  // namespace vx_test
