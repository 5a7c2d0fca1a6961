/*
 * Keeps a current cancellation token for each thread and runs the wakers registered on a token
 * when it is cancelled. The token's mutex guards the waker map and the list of threads inside
 * `cancel`, while the wakers themselves run without it. Waits and guards go through the calling
 * thread's token, so swapping that token redirects them.
 */
#include "veltarion/util/cancellation.hpp"

#include <algorithm>
#include <utility>
#include <vector>

namespace veltarion::util {

CancellationTokenPtr CancellationToken::create() {
  return CancellationTokenPtr(new CancellationToken());
}

void CancellationToken::cancel() {
  // Copied so that the wakers run unlocked: one that calls `remove_waker` on this token would
  // otherwise deadlock.
  std::vector<std::function<void()>> to_run;
  {
    std::lock_guard lock(mutex_);
    flag_.store(true, std::memory_order_release);
    for (auto& [id, waker] : wakers_) to_run.push_back(waker);
    if (to_run.empty()) return;
    running_cancels_.push_back(std::this_thread::get_id());
  }
  for (auto& waker : to_run) waker();
  std::lock_guard lock(mutex_);
  // Erases a single entry: a waker that cancels the token again puts this thread's id in the list
  // twice.
  running_cancels_.erase(
      std::find(running_cancels_.begin(), running_cancels_.end(), std::this_thread::get_id()));
  wakers_done_.notify_all();
}

std::uint64_t CancellationToken::add_waker(std::function<void()> waker) {
  std::uint64_t id;
  {
    std::lock_guard lock(mutex_);
    id = next_id_++;
    // Tested under the mutex that `cancel` holds while it sets the flag and copies the map, so a
    // waker is either in that copy or run below.
    if (!flag_.load(std::memory_order_acquire)) {
      wakers_.emplace(id, std::move(waker));
      return id;
    }
  }
  waker();
  return id;
}

void CancellationToken::remove_waker(std::uint64_t id) {
  std::unique_lock lock(mutex_);
  wakers_.erase(id);
  // A cancel running on another thread may still hold a copy of this waker; its owner may
  // only go away once that run is over. (A waker that removes itself must not wait for itself.)
  auto me = std::this_thread::get_id();
  wakers_done_.wait(lock, [&] {
    for (auto id : running_cancels_)
      if (id != me) return false;
    return true;
  });
}

namespace {
thread_local CancellationTokenPtr t_token;
}

const CancellationTokenPtr& current_token() {
  if (!t_token) t_token = CancellationToken::create();
  return t_token;
}

bool is_interrupted() { return current_token()->cancelled(); }

void check_interrupted() {
  if (current_token()->test_and_clear()) throw Interrupted();
}

// `current_token()` makes a token where the thread has none, so the destructor has one to put
// back.
CancellationScope::CancellationScope(CancellationTokenPtr token) : previous_(current_token()) {
  t_token = std::move(token);
}

CancellationScope::~CancellationScope() { t_token = std::move(previous_); }

void sleep_for(std::chrono::steady_clock::duration duration) {
  std::mutex m;
  std::condition_variable cv;
  std::unique_lock lock(m);
  wait_until(cv, lock, std::chrono::steady_clock::now() + duration, [] { return false; });
}

namespace detail {
void throw_interrupted() {
  current_token()->clear();
  throw Interrupted();
}
}  // namespace detail

WakeOnCancel::WakeOnCancel(std::function<void()> waker)
    : token_(current_token()), id_(token_->add_waker(std::move(waker))) {}

WakeOnCancel::~WakeOnCancel() { token_->remove_waker(id_); }

}  // namespace veltarion::util
