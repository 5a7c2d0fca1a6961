/*
 * Settles a promise once and hands its outcome to waiters and continuations. resolve, reject and
 * cancel each build an Outcome and pass it to settle, where the first call wins. The mutex guards
 * the outcome and the continuation list; continuations run outside it, so they may call back into
 * the promise.
 */
#include "rpcwire/detail/promise.hpp"

#include "veltarion/util/cancellation.hpp"

namespace rpcwire::detail {

bool Promise::settle(Outcome outcome) {
  std::vector<std::function<void(const Outcome&)>> to_run;
  {
    std::lock_guard lock(mutex_);
    if (outcome_) return false;
    outcome_ = std::move(outcome);
    // Taken under the same lock that stores the outcome, so a concurrent on_settle either lands in
    // this list or sees the outcome and runs its function itself; none is lost or run twice.
    to_run.swap(continuations_);
  }
  settled_cv_.notify_all();
  // outcome_ never changes once set, so reading it without the lock is safe from here on.
  for (auto& f : to_run) f(*outcome_);
  return true;
}

bool Promise::resolve(nlohmann::ordered_json value) {
  Outcome o;
  o.state = Outcome::State::resolved;
  o.value = std::move(value);
  return settle(std::move(o));
}

bool Promise::reject(Failure failure) {
  Outcome o;
  o.state = Outcome::State::rejected;
  o.failure = std::move(failure);
  return settle(std::move(o));
}

bool Promise::cancel() {
  Outcome o;
  o.state = Outcome::State::cancelled;
  return settle(std::move(o));
}

bool Promise::done() const {
  std::lock_guard lock(mutex_);
  return outcome_.has_value();
}

bool Promise::cancelled() const {
  std::lock_guard lock(mutex_);
  return outcome_ && outcome_->state == Outcome::State::cancelled;
}

void Promise::on_settle(std::function<void(const Outcome&)> f) {
  {
    std::lock_guard lock(mutex_);
    if (!outcome_) {
      continuations_.push_back(std::move(f));
      return;
    }
  }
  f(*outcome_);
}

Outcome Promise::wait() const {
  // Registered before the lock is taken: a waker may run at once, on this thread.
  veltarion::util::WakeOnCancel wake([this] {
    // Holding the mutex keeps the wake from falling between a waiter's check of its condition and
    // its sleep, where it would be missed.
    std::lock_guard lock(mutex_);
    settled_cv_.notify_all();
  });
  const auto& token = veltarion::util::current_token();
  std::unique_lock lock(mutex_);
  for (;;) {
    settled_cv_.wait(lock, [&] { return outcome_.has_value() || token->cancelled(); });
    // An outcome that is already there wins over a cancellation seen at the same time.
    if (outcome_) return *outcome_;
    lock.unlock();
    veltarion::util::check_interrupted();
    lock.lock();
  }
}

std::optional<Outcome> Promise::wait_for(std::chrono::milliseconds timeout) const {
  veltarion::util::WakeOnCancel wake([this] {
    std::lock_guard lock(mutex_);
    settled_cv_.notify_all();
  });
  const auto& token = veltarion::util::current_token();
  std::unique_lock lock(mutex_);
  if (timeout.count() > 0)
    settled_cv_.wait_for(lock, timeout, [&] { return outcome_.has_value() || token->cancelled(); });
  if (!outcome_ && token->cancelled()) {
    lock.unlock();
    veltarion::util::check_interrupted();
  }
  // Still empty here when the time ran out without an outcome or a cancellation.
  return outcome_;
}

}  // namespace rpcwire::detail
