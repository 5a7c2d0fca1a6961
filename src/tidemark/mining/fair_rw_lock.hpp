#pragma once

// A fair, re-entrant read/write lock. Requests are served in arrival order (a ticket each):
// once an exclusive request waits, shared requests that come after it wait behind it, so a
// stream of readers can never starve a writer. Consecutive shared requests at the head of the
// queue are admitted together.
//
// Re-entrant per thread: a thread that holds the lock in either mode may take a shared hold
// again, and the exclusive holder may take the exclusive hold again, without queueing.
// Asking for the exclusive hold while holding only a shared one would wait for itself, so it
// throws std::logic_error instead. Waiting ends with Interrupted when the calling thread is
// cancelled; the request then leaves the queue.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

namespace tidemark::mining {

class FairRwLock {
 public:
  void lock_shared();
  void unlock_shared();
  void lock();
  void unlock();

  // For tests and diagnostics: requests waiting now.
  std::size_t queued() const;

 private:
  struct Request {
    std::uint64_t ticket;
    bool exclusive;
  };
  void enqueue_and_wait(bool exclusive, std::unique_lock<std::mutex>& lock);

  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<Request> queue_;
  std::uint64_t next_ticket_ = 0;
  int shared_holds_ = 0;  // all shared holds, re-entered ones included
  std::unordered_map<std::thread::id, int> shared_depth_;
  std::optional<std::thread::id> writer_;
  int writer_depth_ = 0;
};

// Scoped holds.
class SharedAdmission {
 public:
  explicit SharedAdmission(FairRwLock& lock) : lock_(lock) { lock_.lock_shared(); }
  ~SharedAdmission() { lock_.unlock_shared(); }
  SharedAdmission(const SharedAdmission&) = delete;
  SharedAdmission& operator=(const SharedAdmission&) = delete;

 private:
  FairRwLock& lock_;
};

class ExclusiveAdmission {
 public:
  explicit ExclusiveAdmission(FairRwLock& lock) : lock_(lock) { lock_.lock(); }
  ~ExclusiveAdmission() { lock_.unlock(); }
  ExclusiveAdmission(const ExclusiveAdmission&) = delete;
  ExclusiveAdmission& operator=(const ExclusiveAdmission&) = delete;

 private:
  FairRwLock& lock_;
};

}  // namespace tidemark::mining
