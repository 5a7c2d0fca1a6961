#pragma once

// A promise of one JSON value, settled at most once: resolved with a value, rejected with a
// failure (a message, optional data and the original exception), or cancelled. Continuations
// run on the thread that settles it, or at once when it is already settled. Waiting blocks
// on a condition variable; cancelling the promise interrupts no thread.

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace rpcwire::detail {

struct Failure {
  std::string message;
  // Data the failure carries (an empty object counts as data).
  std::optional<nlohmann::ordered_json> data;
  std::exception_ptr cause;
};

struct Outcome {
  enum class State { resolved, rejected, cancelled };
  State state = State::resolved;
  nlohmann::ordered_json value;  // when resolved
  Failure failure;               // when rejected
};

class Promise {
 public:
  static std::shared_ptr<Promise> create() { return std::shared_ptr<Promise>(new Promise()); }

  // Each returns whether this call settled the promise.
  bool resolve(nlohmann::ordered_json value);
  bool reject(Failure failure);
  bool cancel();

  bool done() const;
  bool cancelled() const;

  // Runs `f` once with the outcome: on the settling thread, or now when already settled.
  void on_settle(std::function<void(const Outcome&)> f);

  // Both waits end with Interrupted when the calling thread's token is cancelled first.
  Outcome wait() const;
  // Nothing when the time runs out first; a time of zero or less does not wait.
  std::optional<Outcome> wait_for(std::chrono::milliseconds timeout) const;

 private:
  Promise() = default;
  bool settle(Outcome outcome);

  mutable std::mutex mutex_;
  mutable std::condition_variable settled_cv_;
  std::optional<Outcome> outcome_;
  std::vector<std::function<void(const Outcome&)>> continuations_;
};

using PromisePtr = std::shared_ptr<Promise>;

}  // namespace rpcwire::detail
