#pragma once

// The JSON-RPC endpoint: the interface the program talks to its peer through, and its one
// implementation, the channel server. The server takes decoded messages from an input
// channel and puts messages for the peer on an output channel (the framing layer fills and
// drains them). Threads of one endpoint:
//   - the receive loop classifies every incoming value, matches responses to this
//     endpoint's own requests on the spot and queues requests and notifications;
//   - the pipeline thread takes them one at a time, in arrival order: notification handlers
//     run there; request handlers are handed to the request executor, so a slow request
//     never holds back the messages behind it;
//   - the request executor runs request handlers, each under its own cancellation token; a
//     request is answered on the thread that settles it, exactly once;
//   - the response executor settles the promises of requests this endpoint sent.
// "$/cancelRequest" answers the named request with -32800 at once and cancels its token;
// whatever its handler returns later is dropped. When the input ends the endpoint lets the
// pipeline handle what it still holds, rejects the requests it still awaits, closes its
// output, calls `on_close`, cancels the handlers still running and waits for them, and only
// then closes its log and trace channels (nothing of it can log after that) and delivers
// `join`.

#include <any>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ratio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "rpcwire/detail/channel.hpp"
#include "rpcwire/detail/executor.hpp"
#include "rpcwire/detail/promise.hpp"
#include "rpcwire/framing.hpp"
#include "rpcwire/messages.hpp"
#include "rpcwire/trace.hpp"
#include "veltarion/util/cancellation.hpp"
#include "veltarion/util/call_stack.hpp"

namespace rpcwire {

using trace::Instant;

// A log entry: "error" or "warn", then the failure (if any), a text and an extra value.
struct LogEntry {
  std::string level;
  std::exception_ptr error;
  std::string text;
  std::optional<Json> extra;
};

struct TraceEntry {
  std::string level;  // always "debug"
  std::string text;
};

using LogChannel = detail::Channel<LogEntry>;
using TraceChannel = detail::Channel<TraceEntry>;

inline constexpr std::size_t kLogBufferSize = 20;
inline constexpr std::size_t kInputBufferSize = 1024;
inline constexpr std::chrono::milliseconds kShutdownTimeout{10'000};

inline constexpr std::string_view kCancelRequestMethod = "$/cancelRequest";
inline constexpr std::string_view kShuttingDownMessage =
    "Server shutting down. Input is closed so no response is possible.";
inline constexpr std::string_view kBufferExhaustedMessage = "Buffer of client messages exhausted.";
inline constexpr std::string_view kErrorResponseMessage = "Received error response";

class Endpoint;

struct RequestContext {
  std::string method;
  Json id;
  std::shared_ptr<const std::any> context;  // the value given to `start`
  // Cancelled when the peer cancels the request; the handler runs with it installed as its
  // thread's token, so check_interrupted() and cancellable waits see it.
  veltarion::util::CancellationTokenPtr cancellation;
  Endpoint* endpoint = nullptr;
  bool cancelled() const { return cancellation && cancellation->cancelled(); }
};

struct NotificationContext {
  std::string method;
  const std::any* context = nullptr;
  Endpoint* endpoint = nullptr;
};

// A request handler returns the answer: any JSON value, or an object whose non-null "error"
// makes it an error answer. A throw answers -32603 "Internal error"; Interrupted answers
// -32800.
using RequestHandler = std::function<Json(const RequestContext&, const Json& params)>;
using NotificationHandler = std::function<void(const NotificationContext&, const Json& params)>;

// Method name (exact, case-sensitive) -> handler; filled once before the endpoint starts.
class HandlerTable {
 public:
  HandlerTable& on_request(std::string method, RequestHandler handler);
  HandlerTable& on_notification(std::string method, NotificationHandler handler);
  const RequestHandler* find_request(std::string_view method) const;
  const NotificationHandler* find_notification(std::string_view method) const;

 private:
  std::map<std::string, RequestHandler, std::less<>> requests_;
  std::map<std::string, NotificationHandler, std::less<>> notifications_;
};

// Raised by waits on a sent request: the peer's error response ("Received error response",
// data = the whole response) or the endpoint's own rejections (empty data).
class RequestFailed : public std::runtime_error, public veltarion::util::WithCallStack {
 public:
  RequestFailed(const std::string& message, Json data)
      : std::runtime_error(message), data_(std::move(data)) {}
  const Json& data() const { return data_; }

 private:
  Json data_;
};

class RequestCancelled : public std::runtime_error, public veltarion::util::WithCallStack {
 public:
  RequestCancelled() : std::runtime_error("Request cancelled") {}
};

class RequestTimeout : public std::runtime_error, public veltarion::util::WithCallStack {
 public:
  RequestTimeout() : std::runtime_error("") {}
};

// A request this endpoint sent, awaiting the peer's response.
class PendingRequest {
 public:
  PendingRequest(detail::PromisePtr p, Json id, std::string method, Instant started)
      : p_(std::move(p)), id_(std::move(id)), method_(std::move(method)), started_(started) {}

  const Json& id() const { return id_; }
  const std::string& method() const { return method_; }
  Instant started() const { return started_; }
  const detail::PromisePtr& promise() const { return p_; }

  // Waits for the result; raises RequestFailed or RequestCancelled.
  Json get() const;
  // Waits at most `timeout`; raises RequestTimeout when it runs out (the request stays).
  Json get(std::chrono::milliseconds timeout) const;
  // The same in any unit: finer units round toward zero, coarser ones saturate.
  template <class Rep, class Period>
  Json get(std::chrono::duration<Rep, Period> timeout) const {
    return get(to_millis(timeout));
  }
  template <class Rep, class Period>
  static std::chrono::milliseconds to_millis(std::chrono::duration<Rep, Period> d) {
    using std::chrono::milliseconds;
    if constexpr (std::ratio_less_equal_v<Period, std::milli>) {
      return std::chrono::duration_cast<milliseconds>(d);
    } else {
      long double ms = std::chrono::duration<long double, std::milli>(d).count();
      if (ms >= static_cast<long double>(milliseconds::max().count())) return milliseconds::max();
      if (ms <= static_cast<long double>(milliseconds::min().count())) return milliseconds::min();
      return milliseconds(static_cast<milliseconds::rep>(ms));
    }
  }
  // The result, the data of a failure (the whole error response, or {} when the endpoint
  // stopped), or `timeout_value` when the time runs out. Never cancels.
  Json deref(std::chrono::milliseconds timeout, Json timeout_value) const;
  // As `deref`, but a wait that runs out cancels the request, which tells the peer.
  Json deref_or_cancel(std::chrono::milliseconds timeout, Json timeout_value) const;
  // Cancels; true when the request is cancelled afterwards.
  bool cancel() const;
  bool cancelled() const { return p_->cancelled(); }
  bool done() const { return p_->done(); }
  // {"id", "method", "started"} for diagnostics; the promise is never shown.
  Json describe() const;

 private:
  std::optional<Json> resolved_with_data(const std::optional<detail::Outcome>& outcome) const;

  detail::PromisePtr p_;
  Json id_;
  std::string method_;
  Instant started_;
};

// A request from the peer whose answer has not been sent yet.
struct PendingReceivedRequest {
  detail::PromisePtr result_promise;
  veltarion::util::CancellationTokenPtr cancellation;
  // Answers -32800 through the result promise (if still open), then raises the flag.
  void cancel() const;
  bool cancelled() const { return cancellation->cancelled(); }
};

enum class ShutdownResult { done, timeout };

class Endpoint {
 public:
  virtual ~Endpoint() = default;
  virtual std::shared_future<void> start(std::any context) = 0;
  virtual ShutdownResult shutdown(std::chrono::milliseconds timeout = kShutdownTimeout) = 0;
  virtual void log(std::string level, std::string text) = 0;
  virtual void log(std::string level, std::string text, Json extra) = 0;
  virtual void log_error(std::exception_ptr error, std::string text) = 0;
  virtual std::shared_ptr<PendingRequest> send_request(std::string_view method,
                                                       const Json& params) = 0;
  // The params by value: a caller done with them moves them into the message.
  virtual void send_notification(std::string_view method, Json params) = 0;
  virtual void receive_response(const Json& resp) = 0;
  virtual void receive_request(const std::any& context, const Json& req) = 0;
  virtual void receive_notification(const std::any& context, const Json& notif) = 0;
};

struct ChanServerOptions {
  std::shared_ptr<InputChannel> input_ch;    // required
  std::shared_ptr<OutputChannel> output_ch;  // required
  std::shared_ptr<LogChannel> log_ch;        // default: sliding buffer of 20
  std::shared_ptr<TraceChannel> trace_ch;    // default: sliding buffer of 20
  bool trace = false;
  // Default: "verbose" when `trace` is set or a trace channel is given, else "off".
  std::optional<std::string> trace_level;
  std::function<Instant()> clock;  // default: the system clock
  std::function<void()> on_close;
  // Default: one private thread. Must outlive the server when given.
  std::shared_ptr<detail::Executor> response_executor;
  // Default: a private pool of `request_threads`. Must outlive the server when given.
  std::shared_ptr<detail::Executor> request_executor;
  std::size_t request_threads = 4;
  std::shared_ptr<const HandlerTable> handlers;  // default: no handlers
};

class ChanServer final : public Endpoint, public std::enable_shared_from_this<ChanServer> {
 public:
  // Built, not started: no thread runs yet.
  static std::shared_ptr<ChanServer> create(ChanServerOptions options);
  // Closes the input, waits for the endpoint to wind down and for handlers still running
  // (their tokens are cancelled first).
  ~ChanServer() override;

  std::shared_future<void> start(std::any context) override;
  ShutdownResult shutdown(std::chrono::milliseconds timeout = kShutdownTimeout) override;
  void log(std::string level, std::string text) override;
  void log(std::string level, std::string text, Json extra) override;
  void log_error(std::exception_ptr error, std::string text) override;
  std::shared_ptr<PendingRequest> send_request(std::string_view method,
                                               const Json& params) override;
  void send_notification(std::string_view method, Json params) override;
  void receive_response(const Json& resp) override;
  void receive_request(const std::any& context, const Json& req) override;
  void receive_notification(const std::any& context, const Json& notif) override;

  void set_trace_level(std::optional<std::string_view> level);
  std::shared_ptr<const trace::Tracer> tracer() const;

  const std::shared_ptr<LogChannel>& log_channel() const { return log_ch_; }
  const std::shared_ptr<TraceChannel>& trace_channel() const { return trace_ch_; }
  const std::shared_ptr<OutputChannel>& output_channel() const { return output_ch_; }
  const std::shared_ptr<InputChannel>& input_channel() const { return input_ch_; }
  std::vector<Json> pending_received_ids() const;
  std::vector<Json> pending_sent_ids() const;

 private:
  explicit ChanServer(ChanServerOptions options);

  // The answers owed to one batch, sent as one array once every request in it is answered.
  struct Batch {
    std::mutex mutex;
    Json answers = Json::array();
    std::size_t open = 1;  // its requests not answered yet, and its reading
  };
  using BatchPtr = std::shared_ptr<Batch>;

  struct PipelineEntry {
    MessageKind kind;
    Json message;
    BatchPtr batch = nullptr;  // the batch a request came in, if any
  };

  Instant now() const;
  template <class Op>
  void trace(Op&& op);
  void log_error_receiving(std::exception_ptr error, const Json& message);
  void receive_loop();
  // Queues a request or notification on the pipeline.
  void queue(PipelineEntry entry);
  void receive_batch(const Json& items);
  void request_received(const std::any& context, const Json& req, const BatchPtr& batch);
  // Sends an answer, or keeps it for its batch; `finished` counts one of the batch's requests
  // (or its reading) as answered, and sends the batch's answers once none is open.
  void answer(Json response, const BatchPtr& batch, bool finished = true);
  void pipeline_loop();
  void shutdown_sequence();
  void cancel_received_and_wait();
  void reject_pending_sent(const detail::Failure& failure);
  void finish_received(const Json& id, const Json& req, Instant started, Json response, const BatchPtr& batch);
  Json response_for_outcome(const detail::Outcome& outcome, const Json& resp, const Json& req);
  void submit_tracked(detail::Executor& executor, std::function<void()> task);

  std::shared_ptr<InputChannel> input_ch_;
  std::shared_ptr<OutputChannel> output_ch_;
  std::shared_ptr<LogChannel> log_ch_;
  std::shared_ptr<TraceChannel> trace_ch_;
  mutable std::mutex tracer_mutex_;
  std::shared_ptr<const trace::Tracer> tracer_;
  std::function<Instant()> clock_;
  std::function<void()> on_close_;
  std::shared_ptr<detail::Executor> response_executor_;
  std::shared_ptr<detail::Executor> request_executor_;
  std::size_t request_threads_;
  std::shared_ptr<const HandlerTable> handlers_;

  std::atomic<std::int64_t> request_id_{0};
  mutable std::mutex pending_mutex_;
  // Keyed by the id's JSON text, so 7 and "7" stay apart.
  std::unordered_map<std::string, std::shared_ptr<PendingRequest>> pending_sent_;
  std::unordered_map<std::string, std::shared_ptr<PendingReceivedRequest>> pending_received_;

  std::promise<void> join_promise_;
  std::shared_future<void> join_;
  std::atomic<bool> started_{false};
  std::shared_ptr<const std::any> context_ = std::make_shared<const std::any>();
  std::shared_ptr<detail::Channel<PipelineEntry>> pipeline_ch_;
  std::thread receive_thread_;
  std::thread pipeline_thread_;
  // Set when the pipeline thread has handled its last entry.
  std::promise<void> pipeline_drained_;

  std::mutex tasks_mutex_;
  std::condition_variable tasks_cv_;
  std::size_t tasks_in_flight_ = 0;
};

// ---- error responses and diagnostics -------------------------------------------------------

// The message's "id" and "method" (only those present) as an object.
Json identity_data(const Json& message);
// Diagnostic form of that identity: {:id 7, :method "vx-ide/review"}.
std::string printed_identity(const Json& message);
// "Error reading message: Parse error (-32700)".
std::string format_error_code(std::string_view description, errors::ErrorKey key);
// -32800 "The request {:id 7, :method \"m\"} has been cancelled." with the identity as data.
Json cancellation_response(const Json& resp, const Json& req);
// -32603 "Internal error" with the identity as data.
Json internal_error_response(const Json& resp, const Json& req);

}  // namespace rpcwire
