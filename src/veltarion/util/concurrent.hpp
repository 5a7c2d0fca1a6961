#pragma once

// Concurrency helpers: weakly held singletons, the one shared timer thread, time-limited calls,
// debounced calls and thread-name scopes.

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <typeindex>
#include <utility>

#include "veltarion/util/cancellation.hpp"
#include "veltarion/util/value.hpp"

namespace veltarion::util {

// ---------------------------------------------------------------------------------------------
// Weakly held singletons: one object per key for as long as anybody holds it. `make` runs at
// most once at a time per key (concurrent first requests wait for it and share its object);
// when it throws or returns null nothing is stored. Keys are compared by value, so users keep
// their keys apart by a marker in the first element. `make` must not ask for its own key.

std::shared_ptr<void> singleton_erased(const Value& key, std::type_index type,
                                       const std::function<std::shared_ptr<void>()>& make);

template <class T, class Make>
std::shared_ptr<T> singleton(const Value& key, Make make) {
  return std::static_pointer_cast<T>(singleton_erased(
      key, typeid(T), [&]() -> std::shared_ptr<void> { return std::shared_ptr<T>(make()); }));
}

// ---------------------------------------------------------------------------------------------
// The shared timer: one thread, started on first use and never stopped, that runs one-shot
// tasks one at a time in order of due time. A slow task delays every task behind it.

class TimerTask {
 public:
  // Keeps a task that has not started from ever running; no effect once it has started.
  void cancel();

 private:
  friend class SharedTimer;
  std::function<void()> action_;
  std::atomic<int> state_{0};  // 0 scheduled, 1 running or done, 2 cancelled
};
using TimerTaskPtr = std::shared_ptr<TimerTask>;

// Schedules `action` on the shared timer, due after `delay` (a negative delay is refused with
// std::invalid_argument). The name of the timer thread is "veltarion.util.concurrent.timer".
TimerTaskPtr schedule(std::chrono::milliseconds delay, std::function<void()> action);

// ---------------------------------------------------------------------------------------------
// Time-limited calls. The limit cancels the call's own token (nested inside the caller's, so
// cancelling the caller still reaches the call); the resulting Interrupted is handed to
// `on_timeout` when this call's limit fired, or when it is a time-out that reached this thread
// through a memoised value computed under another caller's limit. Any other interruption (a
// cancellation, an outer limit) passes through unchanged, as does every other error.

// The interruption that a memoised computation raised after a time limit fired on its thread;
// waiting callers receive it, and a time-limited waiter counts it as its own time-out.
class PropagatedTimeout : public Interrupted {};

namespace detail {
struct LimitFrame {
  std::atomic<bool> fired{false};
};
class LimitScope {
 public:
  explicit LimitScope(std::chrono::milliseconds limit);
  ~LimitScope();
  LimitScope(const LimitScope&) = delete;
  LimitScope& operator=(const LimitScope&) = delete;
  bool fired() const { return frame_->fired.load(); }
  void cancel_task() { task_->cancel(); }

 private:
  std::shared_ptr<LimitFrame> frame_;
  CancellationTokenPtr outer_;
  CancellationTokenPtr token_;
  std::uint64_t waker_id_;
  TimerTaskPtr task_;
  std::optional<CancellationScope> scope_;
};
}  // namespace detail

template <class F, class OnTimeout>
auto call_with_timeout(std::int64_t time_limit_ms, F&& f, OnTimeout&& on_timeout) -> decltype(f()) {
  if (time_limit_ms < 0) throw std::invalid_argument("Negative delay.");
  detail::LimitScope limit{std::chrono::milliseconds(time_limit_ms)};
  try {
    if constexpr (std::is_void_v<decltype(f())>) {
      f();
      limit.cancel_task();
      return;
    } else {
      auto result = f();
      limit.cancel_task();
      return result;
    }
  } catch (const Interrupted& e) {
    limit.cancel_task();
    if (limit.fired() || dynamic_cast<const PropagatedTimeout*>(&e)) return on_timeout(e);
    throw;
  }
}

// The exception hook of memoised functions: turns an interruption raised on a thread where a
// time limit has fired into a PropagatedTimeout, so every waiter sees it as a time-out; any
// other error is returned unchanged.
std::exception_ptr memo_timeout(const Value& args, std::exception_ptr error);

// ---------------------------------------------------------------------------------------------
// Debounced calls: a burst of calls, each less than `delay` after the previous, becomes one
// call of `f` on the timer thread, `delay` after the burst's last call, with the arguments of
// the burst's first call. Every call of a burst returns the same result holder.

template <class R, class... Args>
std::function<ResultHolderPtr<R>(Args...)> with_delay_single(std::function<R(Args...)> f,
                                                             std::chrono::milliseconds delay) {
  using Clock = std::chrono::steady_clock;
  struct Pending {
    std::tuple<std::decay_t<Args>...> args;
    ResultHolderPtr<R> ret;
    Clock::time_point due;
  };
  struct State : std::enable_shared_from_this<State> {
    std::function<R(Args...)> f;
    Clock::duration delay;
    std::mutex mutex;
    std::optional<Pending> pending;

    void arm(Clock::duration after) {
      auto self = this->shared_from_this();
      auto ms = std::chrono::ceil<std::chrono::milliseconds>(after);
      schedule(std::max(ms, std::chrono::milliseconds(0)), [self] { self->run(); });
    }
    void run() {
      std::optional<Pending> taken;
      {
        std::lock_guard lock(mutex);
        if (!pending) return;
        auto now = Clock::now();
        if (now < pending->due) {
          arm(pending->due - now);
          return;
        }
        taken = std::move(pending);
        pending.reset();
      }
      try {
        taken->ret->complete(std::apply(f, std::move(taken->args)));
      } catch (...) {
        taken->ret->fail(std::current_exception());
      }
    }
  };
  auto state = std::make_shared<State>();
  state->f = std::move(f);
  state->delay = delay;
  return [state](Args... args) {
    std::lock_guard lock(state->mutex);
    auto due = Clock::now() + state->delay;
    if (state->pending) {
      state->pending->due = due;
      return state->pending->ret;
    }
    state->pending = Pending{std::tuple<std::decay_t<Args>...>(std::move(args)...),
                             std::make_shared<ResultHolder<R>>(), due};
    state->arm(state->delay);
    return state->pending->ret;
  };
}

// ---------------------------------------------------------------------------------------------
// Thread names. The full name lives with the thread (the operating system keeps only its
// first 15 bytes, which is what thread dumps show).

std::string current_thread_name();
void set_current_thread_name(std::string name);

// Runs `body` with the thread renamed, restoring the name saved at entry however it ends.
template <class Body>
auto with_thread_name(std::string name, Body&& body) -> decltype(body()) {
  std::string saved = current_thread_name();
  set_current_thread_name(std::move(name));
  struct Restore {
    std::string saved;
    ~Restore() { set_current_thread_name(std::move(saved)); }
  } restore{std::move(saved)};
  return body();
}

// The saved name, "__" and the suffix.
template <class Body>
auto with_thread_name_suffix(std::string_view suffix, Body&& body) -> decltype(body()) {
  return with_thread_name(current_thread_name() + "__" + std::string(suffix), std::forward<Body>(body));
}

// The saved name, "___unix-time-millis_", the wall-clock milliseconds, "__" and the suffix.
std::string unix_time_suffix_name(const std::string& saved, std::string_view suffix);
template <class Body>
auto with_thread_name_suffix_unix_time(std::string_view suffix, Body&& body) -> decltype(body()) {
  return with_thread_name(unix_time_suffix_name(current_thread_name(), suffix), std::forward<Body>(body));
}

}  // namespace veltarion::util
