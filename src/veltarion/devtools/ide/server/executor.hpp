#pragma once

// The editor server's request executor: every handler body, notifications included, runs on
// it, never on the endpoint's dispatching thread, nor on the pool on which the HTTP client
// finishes its work (a handler blocked in a send there would wait for the thread it holds).
// Handlers block on git and HTTP, so the pool grows with the bodies in flight, up to a bound:
// a body is handed to an idle thread, or to a new thread while the pool is below its bound, or
// it waits in the queue for the next thread that comes free. No handler waits for another
// handler, so a full pool only delays; without a bound, 5,000 requests at once made a thousand
// threads and left the server some 670 MB large. A thread idle for a while ends by itself. Its
// threads are detached and never keep the process up.
//
// Notification bodies of one key (the editor's repository root) run one at a time, in the order
// they came: a buffer the editor sent after another reaches the work queue after it.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "rpcwire/detail/executor.hpp"
#include "rpcwire/messages.hpp"

namespace veltarion::devtools::ide::server {

inline constexpr const char* kRequestThreadName = "vx-ide-request";
inline constexpr std::chrono::milliseconds kRequestThreadIdle{60'000};
inline constexpr std::size_t kRequestThreadsPerProcessor = 2;
inline constexpr std::size_t kMinRequestThreads = 8;

// The bound of an executor made without one: a small multiple of the processors.
std::size_t request_thread_bound();

class RequestExecutor final : public rpcwire::detail::Executor {
 public:
  explicit RequestExecutor(std::chrono::milliseconds idle = kRequestThreadIdle,
                           std::string thread_name = kRequestThreadName,
                           std::size_t max_threads = request_thread_bound());
  // Only for executors that outlive no thread of theirs: waits until every thread has ended
  // (the process-wide one is never destroyed).
  ~RequestExecutor() override;
  RequestExecutor(const RequestExecutor&) = delete;
  RequestExecutor& operator=(const RequestExecutor&) = delete;

  void submit(std::function<void()> task) override;

  // Threads alive now, busy or idle.
  std::size_t thread_count() const;
  // The most threads alive at once so far.
  std::size_t peak_thread_count() const;

 private:
  struct State;
  static void run(std::shared_ptr<State> state);

  std::shared_ptr<State> state_;
};

// The process-wide executor, made on first use and never shut down.
const std::shared_ptr<RequestExecutor>& request_executor();

// The answer to a request whose body failed: {"jsonrpc": "2.0", "id": null, "error": {code
// -32603, the failure's own message, or "Internal error" when it has none}}. The failure is
// logged at level error; its data never reaches the editor.
rpcwire::Json internal_error(const std::exception_ptr& failure);

// Runs a request body on the calling executor thread: its value, or the internal error answer
// when it fails. An interruption passes through, so the endpoint answers it as cancelled.
rpcwire::Json guarded(const std::function<rpcwire::Json()>& body);

// Bodies handed off and not finished yet, so that a shutdown can let them end first.
class InFlight {
 public:
  void enter();
  void leave();
  // True once none is left; false when `timeout` ran out first.
  bool wait_idle(std::chrono::milliseconds timeout);

 private:
  std::mutex mutex_;
  std::condition_variable idle_;
  std::size_t count_ = 0;
};

// Runs bodies of one key one at a time, in the order submitted, on an executor; bodies of
// different keys run side by side. Each body is a task of its own, so a long run of one key
// does not keep a thread from the others.
class SerialLanes {
 public:
  explicit SerialLanes(std::shared_ptr<rpcwire::detail::Executor> executor);
  // A failure of the body is the body's own: it is swallowed, and the key's next body runs.
  void submit(const std::string& key, std::function<void()> body);
  // Keys with a body waiting or running.
  std::size_t busy_lanes() const;

 private:
  struct State;
  static void run_next(const std::shared_ptr<State>& state, const std::string& key);
  std::shared_ptr<State> state_;
};

// Hands a notification body to the request executor, behind the bodies of the same key still
// waiting or running, counted in `in_flight` (when given) until it ends; its failure is only
// logged.
void submit_notification(const std::string& key, std::function<void()> body,
                         std::shared_ptr<InFlight> in_flight = nullptr);

}  // namespace veltarion::devtools::ide::server
