#include "veltarion/devtools/ide/server/executor.hpp"

#include <thread>

#include <spdlog/spdlog.h>

#include "veltarion/util/cancellation.hpp"

namespace veltarion::devtools::ide::server {

using rpcwire::Json;

struct RequestExecutor::State {
  std::chrono::milliseconds idle;
  std::string name;
  mutable std::mutex mutex;
  std::condition_variable ready;
  std::condition_variable ended;
  std::deque<std::function<void()>> tasks;
  std::size_t threads = 0;
  std::size_t waiting = 0;  // threads blocked for a task, not yet handed one
  bool closing = false;
};

RequestExecutor::RequestExecutor(std::chrono::milliseconds idle, std::string thread_name)
    : state_(std::make_shared<State>()) {
  state_->idle = idle;
  state_->name = std::move(thread_name);
}

RequestExecutor::~RequestExecutor() {
  std::unique_lock lock(state_->mutex);
  state_->closing = true;
  state_->ready.notify_all();
  state_->ended.wait(lock, [&] { return state_->threads == 0; });
}

void RequestExecutor::submit(std::function<void()> task) {
  bool spawn = false;
  {
    std::lock_guard lock(state_->mutex);
    if (state_->closing) throw std::runtime_error("the request executor is stopped");
    state_->tasks.push_back(std::move(task));
    // Direct hand-off: a waiting thread takes the task, or a new one is made for it.
    if (state_->waiting >= state_->tasks.size()) {
      state_->ready.notify_one();
    } else {
      spawn = true;
      ++state_->threads;
    }
  }
  if (!spawn) return;
  try {
    std::thread([state = state_] { run(state); }).detach();
  } catch (...) {
    std::lock_guard lock(state_->mutex);
    --state_->threads;
    state_->tasks.pop_back();
    throw;
  }
}

std::size_t RequestExecutor::thread_count() const {
  std::lock_guard lock(state_->mutex);
  return state_->threads;
}

void RequestExecutor::run(std::shared_ptr<State> state) {
  rpcwire::detail::set_thread_name(state->name);
  std::unique_lock lock(state->mutex);
  for (;;) {
    if (state->tasks.empty()) {
      ++state->waiting;
      const bool got = state->ready.wait_for(lock, state->idle,
                                             [&] { return state->closing || !state->tasks.empty(); });
      --state->waiting;
      if (!got || state->tasks.empty()) break;
    }
    auto task = std::move(state->tasks.front());
    state->tasks.pop_front();
    lock.unlock();
    try {
      task();
    } catch (...) {
      // A task answers its own failures; one that escapes must not end the thread early.
    }
    task = nullptr;
    lock.lock();
  }
  --state->threads;
  state->ended.notify_all();
}

const std::shared_ptr<RequestExecutor>& request_executor() {
  // Left alive at exit on purpose: detached threads may still wait on it.
  static const auto* executor = new std::shared_ptr<RequestExecutor>(std::make_shared<RequestExecutor>());
  return *executor;
}

Json internal_error(const std::exception_ptr& failure) {
  std::optional<std::string> message;
  try {
    if (failure) std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
  }
  // A held copy of the logger: another thread may replace the default one meanwhile.
  spdlog::default_logger()->error("{}", message ? *message : std::string("unknown failure"));
  return rpcwire::responses::error(rpcwire::responses::response(nullptr),
                                   rpcwire::errors::body(rpcwire::errors::ErrorKey::internal_error, message));
}

Json guarded(const std::function<Json()>& body) {
  try {
    return body();
  } catch (const util::Interrupted&) {
    throw;
  } catch (...) {
    return internal_error(std::current_exception());
  }
}

void InFlight::enter() {
  std::lock_guard lock(mutex_);
  ++count_;
}

void InFlight::leave() {
  std::lock_guard lock(mutex_);
  if (--count_ == 0) idle_.notify_all();
}

bool InFlight::wait_idle(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, timeout, [&] { return count_ == 0; });
}

void submit_notification(std::function<void()> body, std::shared_ptr<InFlight> in_flight) {
  if (in_flight) in_flight->enter();
  try {
    request_executor()->submit([body = std::move(body), in_flight]() mutable {
      try {
        body();
      } catch (...) {
        internal_error(std::current_exception());
      }
      // The body's hold on the server's runtime goes before the shutdown's wait for idle can
      // end, so that the runtime is destroyed by its owner, not by this detached thread later.
      body = nullptr;
      if (in_flight) in_flight->leave();
    });
  } catch (...) {
    if (in_flight) in_flight->leave();
    throw;
  }
}

}  // namespace veltarion::devtools::ide::server
