#include "veltarion/util/cancellation.hpp"

#include <utility>
#include <vector>

namespace veltarion::util {

CancellationTokenPtr CancellationToken::create() {
  return CancellationTokenPtr(new CancellationToken());
}

void CancellationToken::cancel() {
  std::vector<std::function<void()>> to_run;
  {
    std::lock_guard lock(mutex_);
    flag_.store(true, std::memory_order_release);
    for (auto& [id, waker] : wakers_) to_run.push_back(waker);
  }
  for (auto& waker : to_run) waker();
}

std::uint64_t CancellationToken::add_waker(std::function<void()> waker) {
  std::uint64_t id;
  {
    std::lock_guard lock(mutex_);
    id = next_id_++;
    if (!flag_.load(std::memory_order_acquire)) {
      wakers_.emplace(id, std::move(waker));
      return id;
    }
  }
  waker();
  return id;
}

void CancellationToken::remove_waker(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  wakers_.erase(id);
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

CancellationScope::CancellationScope(CancellationTokenPtr token) : previous_(current_token()) {
  t_token = std::move(token);
}

CancellationScope::~CancellationScope() { t_token = std::move(previous_); }

WakeOnCancel::WakeOnCancel(std::function<void()> waker)
    : token_(current_token()), id_(token_->add_waker(std::move(waker))) {}

WakeOnCancel::~WakeOnCancel() { token_->remove_waker(id_); }

}  // namespace veltarion::util
