/*
 * Grants shared and exclusive holds in ticket order, using one mutex and one condition variable. A
 * first hold goes through enqueue_and_wait; re-entry skips the queue and only raises counters.
 * Waiters test different conditions on the same variable, so wake-ups use notify_all and each
 * waiter checks for itself whether its turn has come.
 */
#include "tidemark/mining/fair_rw_lock.hpp"

#include <algorithm>
#include <stdexcept>

#include "veltarion/util/cancellation.hpp"

namespace tidemark::mining {

// Returns with the mutex held and the request taken off the queue. The caller must record its hold
// before it lets go of the mutex, or the next request could enter too.
void FairRwLock::enqueue_and_wait(bool exclusive, std::unique_lock<std::mutex>& lock) {
  const std::uint64_t ticket = next_ticket_++;
  queue_.push_back({ticket, exclusive});
  try {
    veltarion::util::wait(cv_, lock, [&] {
      if (queue_.front().ticket != ticket || writer_) return false;
      return !exclusive || shared_holds_ == 0;
    });
  } catch (...) {
    queue_.erase(std::find_if(queue_.begin(), queue_.end(), [&](const Request& r) { return r.ticket == ticket; }));
    cv_.notify_all();  // the request behind this one may be at the head now
    throw;
  }
  queue_.pop_front();
}

void FairRwLock::lock_shared() {
  const auto self = std::this_thread::get_id();
  std::unique_lock lock(mutex_);
  auto it = shared_depth_.find(self);
  // Queueing here would deadlock a re-entering thread behind its own hold or behind a waiting
  // writer.
  if (writer_ != self && it == shared_depth_.end()) {
    enqueue_and_wait(false, lock);
    cv_.notify_all();  // a shared request right behind may enter together with this one
  }
  ++shared_holds_;
  ++shared_depth_[self];
}

void FairRwLock::unlock_shared() {
  const auto self = std::this_thread::get_id();
  std::lock_guard lock(mutex_);
  auto it = shared_depth_.find(self);
  if (it == shared_depth_.end()) throw std::logic_error("Shared admission released by a thread that holds none");
  if (--it->second == 0) shared_depth_.erase(it);
  if (--shared_holds_ == 0) cv_.notify_all();
}

void FairRwLock::lock() {
  const auto self = std::this_thread::get_id();
  std::unique_lock lock(mutex_);
  if (writer_ == self) {
    ++writer_depth_;
    return;
  }
  if (shared_depth_.count(self)) {
    throw std::logic_error("Exclusive admission asked for by a thread that holds shared admission");
  }
  enqueue_and_wait(true, lock);
  writer_ = self;
  writer_depth_ = 1;
}

void FairRwLock::unlock() {
  std::lock_guard lock(mutex_);
  if (writer_ != std::this_thread::get_id()) {
    throw std::logic_error("Exclusive admission released by a thread that does not hold it");
  }
  if (--writer_depth_ == 0) {
    writer_.reset();
    cv_.notify_all();
  }
}

std::size_t FairRwLock::queued() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

}  // namespace tidemark::mining
