#pragma once

// Where the endpoint runs work off its own threads: request handlers and the settling of the
// promises of requests it sent. A small fixed pool serves until a shared one is wired in.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rpcwire::detail {

class Executor {
 public:
  virtual ~Executor() = default;
  // Runs `task` later on one of the executor's threads. Throws when the executor is stopped.
  virtual void submit(std::function<void()> task) = 0;
};

class ThreadPool final : public Executor {
 public:
  // Threads are named `<name>-<n>` (the name is cut to fit the 15 characters Linux keeps).
  ThreadPool(std::size_t threads, std::string name);
  // Runs every task already submitted, then joins the threads.
  ~ThreadPool() override;
  void submit(std::function<void()> task) override;

 private:
  void run(std::size_t index);

  std::string name_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> tasks_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

// Names the calling thread (best effort, truncated to what the system keeps).
void set_thread_name(const std::string& name);

}  // namespace rpcwire::detail
