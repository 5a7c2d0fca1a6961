#pragma once

// The editor server's request executor: every handler body, notifications included, runs on
// it, never on the endpoint's dispatching thread. Handlers block on git and HTTP, and the
// HTTP client finishes its work on a shared pool of its own; a bounded pool here could fill
// up with handlers that each wait for one another. So the pool grows with the bodies in
// flight: a body is handed to an idle thread or a new thread is made for it, and a thread
// idle for a while ends by itself. Its threads are detached and never keep the process up.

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

class RequestExecutor final : public rpcwire::detail::Executor {
 public:
  explicit RequestExecutor(std::chrono::milliseconds idle = kRequestThreadIdle,
                           std::string thread_name = kRequestThreadName);
  // Only for executors that outlive no thread of theirs: waits until every thread has ended
  // (the process-wide one is never destroyed).
  ~RequestExecutor() override;
  RequestExecutor(const RequestExecutor&) = delete;
  RequestExecutor& operator=(const RequestExecutor&) = delete;

  void submit(std::function<void()> task) override;

  // Threads alive now, busy or idle.
  std::size_t thread_count() const;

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

// Hands a notification body to the request executor, counted in `in_flight` (when given) until
// it ends; its failure is only logged.
void submit_notification(std::function<void()> body, std::shared_ptr<InFlight> in_flight = nullptr);

}  // namespace veltarion::devtools::ide::server
