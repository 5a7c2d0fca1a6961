/*
 * Runs submitted tasks on a fixed set of named threads that share one queue under one mutex.
 * submit appends a task and wakes one worker; run takes from the front, so tasks start in
 * submission order. The destructor sets the stop flag, wakes the workers and joins them.
 */
#include "rpcwire/detail/executor.hpp"

#include <pthread.h>

#include <stdexcept>

namespace rpcwire::detail {

void set_thread_name(const std::string& name) {
  pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
}

ThreadPool::ThreadPool(std::size_t threads, std::string name) : name_(std::move(name)) {
  if (threads == 0) threads = 1;
  threads_.reserve(threads);
  for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this, i] { run(i + 1); });
}

ThreadPool::~ThreadPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  ready_.notify_all();
  for (auto& thread : threads_) thread.join();
}

void ThreadPool::submit(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) throw std::runtime_error("executor " + name_ + " is stopped");
    tasks_.push_back(std::move(task));
  }
  ready_.notify_one();
}

void ThreadPool::run(std::size_t index) {
  set_thread_name(name_ + "-" + std::to_string(index));
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [&] { return stopping_ || !tasks_.empty(); });
      // The wait ends with an empty queue only when stopping, so workers leave once the queue is
      // drained, not as soon as the flag is set.
      if (tasks_.empty()) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    // A task reports its own failures; one that escapes must not take the worker down.
    try {
      task();
    } catch (...) {
    }
  }
}

}  // namespace rpcwire::detail
