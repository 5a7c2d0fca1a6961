#pragma once

// Cooperative cancellation: the C++ form of thread interruption.
//
// Every thread has a current cancellation token. Cancelling the token (from any thread) sets
// its flag and wakes every wait registered on it; code that may run long checks the flag at
// safe points (`check_interrupted`) and blocking waits register a waker so they end at once.
// A task can install its own token for its extent (`CancellationScope`), so cancelling the
// task does not leak into the next task that runs on the same worker thread.
//
// `Interrupted` is never turned into another error and never swallowed by a catch-all.

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace veltarion::util {

class Interrupted : public std::exception {
 public:
  const char* what() const noexcept override { return "Interrupted"; }
};

class CancellationToken : public std::enable_shared_from_this<CancellationToken> {
 public:
  static std::shared_ptr<CancellationToken> create();

  // Sets the flag and runs every registered waker (outside the token's lock).
  void cancel();
  bool cancelled() const { return flag_.load(std::memory_order_acquire); }
  // Clears the flag and tells whether it was set (Java's Thread.interrupted()).
  bool test_and_clear() { return flag_.exchange(false, std::memory_order_acq_rel); }
  void clear() { flag_.store(false, std::memory_order_release); }

  // A waker runs when the token is cancelled while registered; it must not block.
  // Registration returns an id for `remove_waker`. When the token is already cancelled the
  // waker runs at once, on the calling thread.
  std::uint64_t add_waker(std::function<void()> waker);
  void remove_waker(std::uint64_t id);

 private:
  CancellationToken() = default;
  std::atomic<bool> flag_{false};
  std::mutex mutex_;
  std::uint64_t next_id_ = 1;
  std::map<std::uint64_t, std::function<void()>> wakers_;
};

using CancellationTokenPtr = std::shared_ptr<CancellationToken>;

// The calling thread's token (created on first use for threads that never installed one).
const CancellationTokenPtr& current_token();

// True when the calling thread's token is cancelled; does not clear it.
bool is_interrupted();

// Throws Interrupted when the calling thread's token is cancelled, clearing the flag first
// (a caught interruption does not fire again at the next check, as with a blocking wait).
void check_interrupted();

// Installs `token` as the calling thread's token for the scope's extent.
class CancellationScope {
 public:
  explicit CancellationScope(CancellationTokenPtr token);
  ~CancellationScope();
  CancellationScope(const CancellationScope&) = delete;
  CancellationScope& operator=(const CancellationScope&) = delete;

 private:
  CancellationTokenPtr previous_;
};

// Registers a waker on the calling thread's current token for the guard's extent.
class WakeOnCancel {
 public:
  explicit WakeOnCancel(std::function<void()> waker);
  ~WakeOnCancel();
  WakeOnCancel(const WakeOnCancel&) = delete;
  WakeOnCancel& operator=(const WakeOnCancel&) = delete;

 private:
  CancellationTokenPtr token_;
  std::uint64_t id_;
};

}  // namespace veltarion::util
