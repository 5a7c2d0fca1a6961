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
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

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
  std::condition_variable wakers_done_;
  std::uint64_t next_id_ = 1;
  // Wakers copied out by a `cancel` that has not finished running them; `remove_waker`
  // waits for it so a waker never runs after its owner has gone.
  std::vector<std::thread::id> running_cancels_;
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

// ---------------------------------------------------------------------------------------------
// Waits that cancellation ends. Each throws Interrupted (clearing the flag, like a blocking wait
// whose thread is interrupted) when the calling thread's token is or becomes cancelled.

// Sleeps for `duration`.
void sleep_for(std::chrono::steady_clock::duration duration);

namespace detail {
// For its extent, a waker on the current token notifies `cv` under `lock`'s mutex. The lock is
// let go while the waker is added and removed: an already cancelled token runs the waker at
// once, and a cancel running on another thread must be able to finish before removal returns.
class CvWaker {
 public:
  CvWaker(std::condition_variable& cv, std::unique_lock<std::mutex>& lock) : lock_(lock) {
    std::mutex* m = lock.mutex();
    lock.unlock();
    wake_.emplace([m, &cv] {
      { std::lock_guard guard(*m); }
      cv.notify_all();
    });
    lock.lock();
  }
  ~CvWaker() {
    lock_.unlock();
    wake_.reset();
    lock_.lock();
  }
  CvWaker(const CvWaker&) = delete;
  CvWaker& operator=(const CvWaker&) = delete;

 private:
  std::unique_lock<std::mutex>& lock_;
  std::optional<WakeOnCancel> wake_;
};
[[noreturn]] void throw_interrupted();
}  // namespace detail

// Waits on `cv` until `pred()` holds or `deadline` passes; returns `pred()`.
template <class Pred, class Clock, class Dur>
bool wait_until(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                std::chrono::time_point<Clock, Dur> deadline, Pred pred) {
  for (;;) {
    if (pred()) return true;
    if (is_interrupted()) detail::throw_interrupted();
    if (Clock::now() >= deadline) return false;
    detail::CvWaker waker(cv, lock);
    cv.wait_until(lock, deadline, [&] { return pred() || is_interrupted(); });
  }
}

// Waits on `cv` until `pred()` holds (checked under `lock`).
template <class Pred>
void wait(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, Pred pred) {
  for (;;) {
    if (pred()) return;
    if (is_interrupted()) detail::throw_interrupted();
    detail::CvWaker waker(cv, lock);
    cv.wait(lock, [&] { return pred() || is_interrupted(); });
  }
}

template <class Pred, class Rep, class Period>
bool wait_for(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
              std::chrono::duration<Rep, Period> timeout, Pred pred) {
  return wait_until(cv, lock, std::chrono::steady_clock::now() + timeout, std::move(pred));
}

// A holder completed exactly once, with a value or an error, that any number of threads may
// wait on. Waiting on a failed holder rethrows the stored error object itself.
template <class T>
class ResultHolder {
 public:
  // Both return false when the holder was already completed (the first completion wins).
  bool complete(T value) { return settle<1>(std::move(value)); }
  bool fail(std::exception_ptr error) { return settle<2>(std::move(error)); }

  bool done() const {
    std::lock_guard lock(mutex_);
    return state_.index() != 0;
  }

  // Waits until completed; the value or the error.
  const T& get() const {
    std::unique_lock lock(mutex_);
    util::wait(cv_, lock, [&] { return state_.index() != 0; });
    return unwrap();
  }

  // Waits at most `timeout`; true when completed by then.
  template <class Rep, class Period>
  bool wait_for(std::chrono::duration<Rep, Period> timeout) const {
    std::unique_lock lock(mutex_);
    return util::wait_for(cv_, lock, timeout,
                          [&] { return state_.index() != 0; });
  }

 private:
  struct Pending {};
  template <std::size_t I, class V>
  bool settle(V&& v) {
    // Notified under the lock: a waiter that sees the result may destroy the holder at once,
    // so the notification must be over before the lock is let go.
    std::lock_guard lock(mutex_);
    if (state_.index() != 0) return false;
    state_.template emplace<I>(std::forward<V>(v));
    cv_.notify_all();
    return true;
  }
  const T& unwrap() const {
    if (state_.index() == 2) std::rethrow_exception(std::get<2>(state_));
    return std::get<1>(state_);
  }

  mutable std::mutex mutex_;
  mutable std::condition_variable cv_;
  std::variant<Pending, T, std::exception_ptr> state_;
};

template <class T>
using ResultHolderPtr = std::shared_ptr<ResultHolder<T>>;

// Runs `fn` on a new detached thread and returns the holder of its outcome; waiting on the
// holder is the interruptible join. The task runs under its own token, so cancelling the
// caller does not reach it (pass a token to tie them together).
template <class Fn, class R = std::invoke_result_t<Fn>>
ResultHolderPtr<std::conditional_t<std::is_void_v<R>, std::monostate, R>> start_task(
    Fn fn, CancellationTokenPtr token = nullptr) {
  using V = std::conditional_t<std::is_void_v<R>, std::monostate, R>;
  auto holder = std::make_shared<ResultHolder<V>>();
  if (!token) token = CancellationToken::create();
  std::thread([holder, token = std::move(token), fn = std::move(fn)]() mutable {
    CancellationScope scope(std::move(token));
    try {
      if constexpr (std::is_void_v<R>) {
        fn();
        holder->complete(std::monostate{});
      } else {
        holder->complete(fn());
      }
    } catch (...) {
      holder->fail(std::current_exception());
    }
  }).detach();
  return holder;
}

}  // namespace veltarion::util
