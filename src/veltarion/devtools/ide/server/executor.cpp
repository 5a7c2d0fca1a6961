#include "veltarion/devtools/ide/server/executor.hpp"

#include <algorithm>
#include <thread>
#include <unordered_map>

#include <spdlog/spdlog.h>

#include "veltarion/util/cancellation.hpp"

namespace veltarion::devtools::ide::server {

using rpcwire::Json;

std::size_t request_thread_bound() {
  return std::max<std::size_t>(kMinRequestThreads, kRequestThreadsPerProcessor * std::thread::hardware_concurrency());
}

struct RequestExecutor::State {
  std::chrono::milliseconds idle;
  std::string name;
  std::size_t max_threads = 1;
  mutable std::mutex mutex;
  std::condition_variable ready;
  std::condition_variable ended;
  std::deque<std::function<void()>> tasks;
  std::size_t threads = 0;
  std::size_t peak_threads = 0;
  std::size_t waiting = 0;  // threads blocked for a task, not yet handed one
  bool closing = false;
};

RequestExecutor::RequestExecutor(std::chrono::milliseconds idle, std::string thread_name, std::size_t max_threads)
    : state_(std::make_shared<State>()) {
  state_->idle = idle;
  state_->name = std::move(thread_name);
  state_->max_threads = std::max<std::size_t>(1, max_threads);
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
    // A waiting thread takes the task, or a new one is made for it while the pool is below its
    // bound; otherwise it waits for the next thread that finishes its body.
    if (state_->waiting >= state_->tasks.size()) {
      state_->ready.notify_one();
    } else if (state_->threads < state_->max_threads) {
      spawn = true;
      ++state_->threads;
      state_->peak_threads = std::max(state_->peak_threads, state_->threads);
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

std::size_t RequestExecutor::peak_thread_count() const {
  std::lock_guard lock(state_->mutex);
  return state_->peak_threads;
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

struct SerialLanes::State {
  std::shared_ptr<rpcwire::detail::Executor> executor;
  mutable std::mutex mutex;
  // A key is here exactly while one of its bodies is handed to the executor; the front one is
  // that body, the rest wait behind it.
  std::unordered_map<std::string, std::deque<std::function<void()>>> lanes;
};

SerialLanes::SerialLanes(std::shared_ptr<rpcwire::detail::Executor> executor) : state_(std::make_shared<State>()) {
  state_->executor = std::move(executor);
}

void SerialLanes::submit(const std::string& key, std::function<void()> body) {
  {
    std::lock_guard lock(state_->mutex);
    auto [lane, fresh] = state_->lanes.try_emplace(key);
    lane->second.push_back(std::move(body));
    if (!fresh) return;
  }
  try {
    state_->executor->submit([state = state_, key] { run_next(state, key); });
  } catch (...) {
    std::lock_guard lock(state_->mutex);
    state_->lanes.erase(key);
    throw;
  }
}

void SerialLanes::run_next(const std::shared_ptr<State>& state, const std::string& key) {
  for (;;) {
    std::function<void()> body;
    {
      std::lock_guard lock(state->mutex);
      body = std::move(state->lanes.at(key).front());
    }
    try {
      body();
    } catch (...) {
    }
    body = nullptr;
    {
      std::lock_guard lock(state->mutex);
      auto lane = state->lanes.find(key);
      lane->second.pop_front();
      if (lane->second.empty()) {
        state->lanes.erase(lane);
        return;
      }
    }
    // The key's next body goes behind whatever else waits for a thread.
    try {
      state->executor->submit([state, key] { run_next(state, key); });
      return;
    } catch (...) {
      // A stopped executor takes nothing more: the lane finishes on this thread.
    }
  }
}

std::size_t SerialLanes::busy_lanes() const {
  std::lock_guard lock(state_->mutex);
  return state_->lanes.size();
}

namespace {

SerialLanes& notification_lanes() {
  // Left alive at exit, as the executor it feeds.
  static auto* lanes = new SerialLanes(request_executor());
  return *lanes;
}

}  // namespace

void submit_notification(const std::string& key, std::function<void()> body, std::shared_ptr<InFlight> in_flight) {
  if (in_flight) in_flight->enter();
  try {
    notification_lanes().submit(key, [body = std::move(body), in_flight]() mutable {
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
