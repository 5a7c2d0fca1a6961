#pragma once

// A bounded blocking queue that can be closed: the message channels between the endpoint's
// threads. A fixed buffer makes a put wait while it is full; a sliding buffer never waits and
// drops its oldest entry instead. A closed channel refuses new puts and still hands out what
// it holds; a take on a closed, drained channel returns nothing.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace rpcwire::detail {

enum class BufferKind { fixed, sliding };

template <class T>
class Channel {
 public:
  explicit Channel(std::size_t capacity, BufferKind kind = BufferKind::fixed)
      : capacity_(capacity == 0 ? 1 : capacity), kind_(kind) {}
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;

  // Waits while a fixed buffer is full. False when the channel is (or becomes) closed.
  bool put(T value) {
    std::unique_lock lock(mutex_);
    if (kind_ == BufferKind::fixed)
      not_full_.wait(lock, [&] { return closed_ || items_.size() < capacity_; });
    if (closed_) return false;
    if (items_.size() >= capacity_) items_.pop_front();  // sliding buffer
    items_.push_back(std::move(value));
    not_empty_.notify_one();
    return true;
  }

  // Never waits: false when the channel is closed or a fixed buffer is full.
  bool offer(T value) {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    if (items_.size() >= capacity_) {
      if (kind_ == BufferKind::fixed) return false;
      items_.pop_front();
    }
    items_.push_back(std::move(value));
    not_empty_.notify_one();
    return true;
  }

  // Waits for a value; nothing once the channel is closed and drained.
  std::optional<T> take() {
    std::unique_lock lock(mutex_);
    not_empty_.wait(lock, [&] { return closed_ || !items_.empty(); });
    return pop_locked();
  }

  // Waits at most `timeout`; nothing when it runs out or the channel is closed and drained.
  template <class Rep, class Period>
  std::optional<T> take_for(std::chrono::duration<Rep, Period> timeout) {
    std::unique_lock lock(mutex_);
    not_empty_.wait_for(lock, timeout, [&] { return closed_ || !items_.empty(); });
    return pop_locked();
  }

  // The next value if one is there, without waiting.
  std::optional<T> poll() {
    std::lock_guard lock(mutex_);
    return pop_locked();
  }

  void close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    not_empty_.notify_all();
    not_full_.notify_all();
  }

  bool closed() const {
    std::lock_guard lock(mutex_);
    return closed_;
  }

  std::size_t size() const {
    std::lock_guard lock(mutex_);
    return items_.size();
  }

 private:
  std::optional<T> pop_locked() {
    if (items_.empty()) return std::nullopt;
    T value = std::move(items_.front());
    items_.pop_front();
    not_full_.notify_one();
    return value;
  }

  const std::size_t capacity_;
  const BufferKind kind_;
  mutable std::mutex mutex_;
  std::condition_variable not_empty_;
  std::condition_variable not_full_;
  std::deque<T> items_;
  bool closed_ = false;
};

}  // namespace rpcwire::detail
