/*
 * Runs a JSON-RPC endpoint over an input and an output channel. The receive thread reads and
 * classifies messages: it matches responses to sent requests itself and queues requests and
 * notifications for the pipeline thread, which starts them in order of arrival. Request handlers
 * run on the request executor and settle a promise, whose attached step builds and sends the
 * answer; sent requests are settled on the response executor. Requests in flight in both
 * directions sit in maps under pending_mutex_, which is released before a promise is settled.
 * start() must come first, and the end of the input triggers the shutdown sequence.
 */
#include "rpcwire/server.hpp"

#include <algorithm>

namespace rpcwire {

using detail::Failure;
using detail::Outcome;
using veltarion::util::CancellationScope;
using veltarion::util::CancellationToken;
using veltarion::util::Interrupted;

namespace {

// Returns a reference either into message or to one shared null, so callers need no presence
// check, but message must outlive the result.
const Json& field_or_null(const Json& message, const char* name) {
  static const Json null_value;
  if (!message.is_object()) return null_value;
  auto it = message.find(name);
  return it == message.end() ? null_value : *it;
}

// Only null and false are untrue here; 0, "" and {} are true.
bool truthy(const Json& value) {
  return !value.is_null() && !(value.is_boolean() && !value.get<bool>());
}

// An id kept as its text (an integer beyond 64 bits) is keyed as the number a cancellation
// naming it is read as.
std::string id_key(const Json& id) {
  if (const std::string* text = responses::written_text(id)) return Json::parse(*text).dump();
  // The dumped text keeps types apart: the number 1 gives the key 1, while the string "1" gives a
  // key that includes its quotes.
  return id.dump();
}

std::string printed_value(const Json& value) {
  if (value.is_null()) return "nil";
  if (const std::string* text = responses::written_text(value)) return *text;
  if (value.is_string()) {
    std::string out = "\"";
    for (char c : value.get_ref<const std::string&>()) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    return out + "\"";
  }
  // The replace handler matters because the default one throws on invalid UTF-8, and this text
  // goes into log lines and error messages built from what the peer sent.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// An exception_ptr can only be inspected by rethrowing it, so the error is thrown and caught on
// the spot. A null pointer is tested first, since it cannot be rethrown.
std::string failure_text(const std::exception_ptr& error) {
  if (!error) return "failure";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown failure";
  }
}

}  // namespace

// ---- handler table -----------------------------------------------------------------------------

HandlerTable& HandlerTable::on_request(std::string method, RequestHandler handler) {
  // Registering a method again replaces its earlier handler.
  requests_[std::move(method)] = std::move(handler);
  return *this;
}

HandlerTable& HandlerTable::on_notification(std::string method, NotificationHandler handler) {
  notifications_[std::move(method)] = std::move(handler);
  return *this;
}

const RequestHandler* HandlerTable::find_request(std::string_view method) const {
  auto it = requests_.find(method);
  // The pointer leads into the table and is kept by queued tasks, so the table must stay alive and
  // unchanged while the endpoint runs.
  return it == requests_.end() ? nullptr : &it->second;
}

const NotificationHandler* HandlerTable::find_notification(std::string_view method) const {
  auto it = notifications_.find(method);
  return it == notifications_.end() ? nullptr : &it->second;
}

// ---- error responses ---------------------------------------------------------------------------

Json identity_data(const Json& message) {
  Json data = Json::object();
  if (message.is_object()) {
    if (auto it = message.find("id"); it != message.end()) data["id"] = *it;
    if (auto it = message.find("method"); it != message.end())
      data["method"] = it->is_string() ? Json(shown_method(it->get_ref<const std::string&>())) : *it;
  }
  return data;
}

// A request with id 3 and method "open" prints as {:id 3, :method "open"}; a message with neither
// field prints as {}.
std::string printed_identity(const Json& message) {
  Json data = identity_data(message);
  std::string out = "{";
  bool first = true;
  for (auto it = data.begin(); it != data.end(); ++it) {
    if (!first) out += ", ";
    first = false;
    out += ":" + it.key() + " " + printed_value(it.value());
  }
  return out + "}";
}

// For example, "Error reading message" with parse_error gives "Error reading message: Parse error
// (-32700)".
std::string format_error_code(std::string_view description, errors::ErrorKey key) {
  auto entry = errors::by_key(key);
  std::string out(description);
  out += ": ";
  out += entry.message;
  out += " (" + std::to_string(entry.code) + ")";
  return out;
}

Json cancellation_response(const Json& resp, const Json& req) {
  std::string message = "The request " + printed_identity(req) + " has been cancelled.";
  return responses::error(resp, errors::body(errors::ErrorKey::request_cancelled, message,
                                             identity_data(req)));
}

Json internal_error_response(const Json& resp, const Json& req) {
  return responses::error(resp, errors::internal_error(identity_data(req)));
}

// ---- requests in flight ------------------------------------------------------------------------

std::optional<Json> PendingRequest::resolved_with_data(
    const std::optional<Outcome>& outcome) const {
  // No outcome means that the wait timed out, and the caller then supplies its own value.
  if (!outcome) return std::nullopt;
  switch (outcome->state) {
    case Outcome::State::resolved:
      return outcome->value;
    case Outcome::State::rejected:
      // A rejection that carries data returns it instead of throwing. For an error answer from the
      // peer the data is the whole response, so deref() hands back that response where get()
      // throws RequestFailed.
      if (outcome->failure.data) return *outcome->failure.data;
      throw RequestFailed(outcome->failure.message, Json::object());
    case Outcome::State::cancelled:
      break;
  }
  throw RequestCancelled();
}

Json PendingRequest::get() const {
  Outcome o = p_->wait();
  if (o.state == Outcome::State::resolved) return o.value;
  if (o.state == Outcome::State::cancelled) throw RequestCancelled();
  throw RequestFailed(o.failure.message, o.failure.data.value_or(Json::object()));
}

// A timeout only ends this wait: the request stays in flight and can be waited for again.
// deref_or_cancel() is the variant that gives the request up.
Json PendingRequest::get(std::chrono::milliseconds timeout) const {
  auto o = p_->wait_for(timeout);
  if (!o) throw RequestTimeout();
  if (o->state == Outcome::State::resolved) return o->value;
  if (o->state == Outcome::State::cancelled) throw RequestCancelled();
  throw RequestFailed(o->failure.message, o->failure.data.value_or(Json::object()));
}

Json PendingRequest::deref(std::chrono::milliseconds timeout, Json timeout_value) const {
  auto value = resolved_with_data(p_->wait_for(timeout));
  return value ? *value : timeout_value;
}

Json PendingRequest::deref_or_cancel(std::chrono::milliseconds timeout, Json timeout_value) const {
  auto value = resolved_with_data(p_->wait_for(timeout));
  if (value) return *value;
  // Cancelling runs the step attached in send_request(), which tells the peer to stop.
  p_->cancel();
  return timeout_value;
}

bool PendingRequest::cancel() const {
  p_->cancel();
  // Reports the state the promise really ended in, since an answer may have settled it before the
  // cancellation.
  return p_->cancelled();
}

Json PendingRequest::describe() const {
  return Json::object({{"id", id_},
                       {"method", method_},
                       {"started", trace::format_instant(started_)}});
}

void PendingReceivedRequest::cancel() const {
  // Settling the promise sends the cancelled answer without waiting for the handler; the token
  // then asks the handler itself to stop.
  result_promise->cancel();
  cancellation->cancel();
}

// ---- channel server ----------------------------------------------------------------------------

std::shared_ptr<ChanServer> ChanServer::create(ChanServerOptions options) {
  // The endpoint has to be owned by a shared_ptr, because send_request() relies on
  // weak_from_this().
  return std::shared_ptr<ChanServer>(new ChanServer(std::move(options)));
}

ChanServer::ChanServer(ChanServerOptions options)
    : input_ch_(std::move(options.input_ch)),
      output_ch_(std::move(options.output_ch)),
      log_ch_(options.log_ch ? std::move(options.log_ch)
                             : std::make_shared<LogChannel>(kLogBufferSize, detail::BufferKind::sliding)),
      trace_ch_(options.trace_ch ? options.trace_ch
                                 : std::make_shared<TraceChannel>(kLogBufferSize,
                                                                  detail::BufferKind::sliding)),
      clock_(std::move(options.clock)),
      on_close_(std::move(options.on_close)),
      response_executor_(std::move(options.response_executor)),
      request_executor_(std::move(options.request_executor)),
      request_threads_(options.request_threads),
      handlers_(options.handlers ? std::move(options.handlers)
                                 : std::make_shared<const HandlerTable>()),
      join_(join_promise_.get_future().share()) {
  std::optional<std::string> level = options.trace_level;
  // Asking for tracing, or just giving a trace channel, without naming a level means "verbose".
  // The channel was copied and not moved in the initializer list, so this test still sees it.
  if (!level && (options.trace || options.trace_ch)) level = "verbose";
  tracer_ = trace::tracer_for_level(level ? std::optional<std::string_view>(*level) : std::nullopt);
}

ChanServer::~ChanServer() {
  // The pipeline channel and both threads exist only after start().
  if (started_) {
    if (input_ch_) input_ch_->close();
    // Closed before the receive loop is joined, so a loop waiting for room in a full pipeline
    // ends too; the pipeline thread still drains what it holds.
    pipeline_ch_->close();
    if (receive_thread_.joinable()) receive_thread_.join();
    if (pipeline_thread_.joinable()) pipeline_thread_.join();
    // Tasks on the executors use this object through a raw pointer, so none may still be running
    // when its members are destroyed.
    cancel_received_and_wait();
  }
  request_executor_.reset();
  response_executor_.reset();
}

Instant ChanServer::now() const { return clock_ ? clock_() : std::chrono::system_clock::now(); }

std::shared_ptr<const trace::Tracer> ChanServer::tracer() const {
  // The caller gets its own shared reference, so a level change during formatting cannot destroy
  // the tracer in use.
  std::lock_guard lock(tracer_mutex_);
  return tracer_;
}

void ChanServer::set_trace_level(std::optional<std::string_view> level) {
  auto next = trace::tracer_for_level(level);
  std::lock_guard lock(tracer_mutex_);
  tracer_ = std::move(next);
}

template <class Op>
void ChanServer::trace(Op&& op) {
  auto current = tracer();
  // Entries are offered, not put, so a full trace channel does not hold up the message being
  // traced. A tracer that yields no text sends nothing.
  if (auto text = op(*current); text && trace_ch_) trace_ch_->offer(TraceEntry{"debug", std::move(*text)});
}

void ChanServer::log(std::string level, std::string text) {
  log_ch_->offer(LogEntry{std::move(level), nullptr, std::move(text), std::nullopt});
}

void ChanServer::log(std::string level, std::string text, Json extra) {
  log_ch_->offer(LogEntry{std::move(level), nullptr, std::move(text), std::move(extra)});
}

void ChanServer::log_error(std::exception_ptr error, std::string text) {
  log_ch_->offer(LogEntry{"error", std::move(error), std::move(text), std::nullopt});
}

void ChanServer::log_error_receiving(std::exception_ptr error, const Json& message) {
  log_error(std::move(error), format_error_code("Error receiving message",
                                                errors::ErrorKey::internal_error) +
                                  "\n" + printed_identity(message));
}

// Runs a task on an executor and counts it until it has finished, which is what
// cancel_received_and_wait() waits on. Work that touches this object has to go through here and
// not straight to an executor.
void ChanServer::submit_tracked(detail::Executor& executor, std::function<void()> task) {
  {
    std::lock_guard lock(tasks_mutex_);
    // Counted before the submission; otherwise a shutdown could see zero while the task is already
    // queued.
    ++tasks_in_flight_;
  }
  auto done = [this] {
    std::lock_guard lock(tasks_mutex_);
    // Notified with the mutex held, because the waiter may be the destructor and must not go on to
    // destroy the condition variable while it is still in use here.
    if (--tasks_in_flight_ == 0) tasks_cv_.notify_all();
  };
  try {
    executor.submit([task = std::move(task), done]() mutable {
      task();
      // What the task holds (the endpoint's context among it) goes before the endpoint may
      // end: once it has, this thread may be the last to let go of the context, and would
      // destroy it while the process is already tearing down.
      task = nullptr;
      done();
    });
  } catch (...) {
    // A task that was refused will never run, so its count is taken back here; left in place, it
    // would make shutdown wait forever.
    done();
    throw;
  }
}

std::vector<Json> ChanServer::pending_received_ids() const {
  std::vector<Json> ids;
  std::lock_guard lock(pending_mutex_);
  // The map keys are dumped ids, so parsing one gives the id back with its type.
  for (auto& [key, pending] : pending_received_) ids.push_back(Json::parse(key));
  return ids;
}

std::vector<Json> ChanServer::pending_sent_ids() const {
  std::vector<Json> ids;
  std::lock_guard lock(pending_mutex_);
  for (auto& [key, pending] : pending_sent_) ids.push_back(pending->id());
  return ids;
}

// ---- start and stop ----------------------------------------------------------------------------

std::shared_future<void> ChanServer::start(std::any context) {
  // The atomic exchange lets one caller through even when several start at once; the others get
  // the exception.
  if (started_.exchange(true)) throw std::logic_error("the endpoint is started once");
  context_ = std::make_shared<const std::any>(std::move(context));
  // The default pool has a single thread, so responses are settled one after another in the order
  // they were received.
  if (!response_executor_)
    response_executor_ = std::make_shared<detail::ThreadPool>(1, "rpcwire-resp");
  if (!request_executor_)
    request_executor_ = std::make_shared<detail::ThreadPool>(request_threads_, "rpcwire-req");
  // Created before the threads, as both loops use it from their first step; the executors must be
  // ready by then for the same reason.
  pipeline_ch_ = std::make_shared<detail::Channel<PipelineEntry>>(kInputBufferSize);
  pipeline_thread_ = std::thread([this] { pipeline_loop(); });
  receive_thread_ = std::thread([this] { receive_loop(); });
  return join_;
}

ShutdownResult ChanServer::shutdown(std::chrono::milliseconds timeout) {
  // Closing the input ends the receive loop, which then runs the shutdown sequence on its own
  // thread. A timeout here only stops the waiting, and the shutdown goes on.
  if (input_ch_) input_ch_->close();
  return join_.wait_for(timeout) == std::future_status::ready ? ShutdownResult::done
                                                               : ShutdownResult::timeout;
}

void ChanServer::receive_loop() {
  detail::set_thread_name("rpcwire-receive");
  try {
    while (auto value = input_ch_->take()) {
      if (value->message.is_array() && !value->parse_error) {
        receive_batch(value->message);
        continue;
      }
      MessageKind kind = input_message_type(*value);
      switch (kind) {
        case MessageKind::parse_error:
          log("error", format_error_code("Error reading message", errors::ErrorKey::parse_error));
          answer(parse_error_answer(), nullptr);
          break;
        case MessageKind::invalid_request:
          log("error",
              format_error_code("Error reading message", errors::ErrorKey::invalid_request));
          // A request the client waits for is answered, however malformed.
          if (auto answered = invalid_request_answer(*value)) answer(std::move(*answered), nullptr);
          break;
        case MessageKind::response_result:
        case MessageKind::response_error:
          // Responses bypass the pipeline. A notification handler runs on the pipeline thread and
          // may be waiting for this very response, which would never reach it from behind that
          // handler in the queue.
          receive_response(value->message);
          break;
        case MessageKind::request:
          // The id is replaced by its original text, so the answer repeats an integer beyond 64
          // bits digit for digit and not as a rounded number.
          if (!value->id_text.empty()) value->message["id"] = responses::written(std::move(value->id_text));
          [[fallthrough]];
        case MessageKind::notification:
          queue(PipelineEntry{kind, std::move(value->message)});
          break;
      }
    }
  } catch (...) {
    // An unexpected failure ends the loop like the end of the input does.
  }
  // Lets the pipeline loop finish once it has emptied the channel; the wait that follows would not
  // end without it.
  pipeline_ch_->close();
  // What the pipeline still holds is handled first: it may log, trace and answer.
  pipeline_drained_.get_future().wait();
  shutdown_sequence();
}

void ChanServer::queue(PipelineEntry entry) {
  // A refused offer means the pipeline is full, perhaps because a handler on its thread waits for
  // an answer that only this thread can deliver. Blocking in put() would then lock both up, so the
  // requests in flight are rejected first to wake such a handler. The entry is passed without a
  // move because put() still needs it.
  if (!pipeline_ch_->offer(entry)) {
    reject_pending_sent(Failure{std::string(kBufferExhaustedMessage), Json::object(), nullptr});
    pipeline_ch_->put(std::move(entry));
  }
}

void ChanServer::receive_batch(const Json& items) {
  // An empty batch gets one plain error object with id null, not an array.
  if (items.empty()) {
    log("error", format_error_code("Error reading message", errors::ErrorKey::invalid_request));
    answer(*invalid_request_answer(Inbound{items, false}), nullptr);
    return;
  }
  auto batch = std::make_shared<Batch>();
  for (const Json& item : items) {
    const Inbound one{item, false};
    const MessageKind kind = input_message_type(one);
    switch (kind) {
      case MessageKind::request:
        {
          std::lock_guard lock(batch->mutex);
          // Counted before queueing, since the handler may answer before the next item is read.
          ++batch->open;
        }
        queue(PipelineEntry{kind, item, batch});
        break;
      case MessageKind::notification:
        queue(PipelineEntry{kind, item});
        break;
      case MessageKind::response_result:
      case MessageKind::response_error:
        receive_response(item);
        break;
      case MessageKind::parse_error:
      case MessageKind::invalid_request:
        log("error", format_error_code("Error reading message", errors::ErrorKey::invalid_request));
        // The error joins the batch's answers but takes no count off, because none was added for
        // this item.
        if (auto answered = invalid_request_answer(one)) answer(std::move(*answered), batch, /*finished=*/false);
        break;
    }
  }
  // Takes off the count held for the reading itself, so requests that finish early cannot send the
  // batch before its last item is read. With one request and one invalid item, the array of two
  // answers leaves when both the request and the reading are done, whichever comes last.
  answer(Json(), batch);  // its reading is done
}

// Sends a response at once when it belongs to no batch; otherwise collects it until the batch is
// complete. A null response adds nothing and only marks a piece of work as finished.
void ChanServer::answer(Json response, const BatchPtr& batch, bool finished) {
  if (batch) {
    {
      std::lock_guard lock(batch->mutex);
      if (!response.is_null()) batch->answers.push_back(std::move(response));
      // A batch that gathered no answers, such as one made up of notifications, sends nothing at
      // all.
      if (!finished || --batch->open > 0 || batch->answers.empty()) return;
      response = std::move(batch->answers);
    }
  }
  // A closed output channel (the endpoint has stopped) drops the answer.
  if (!response.is_null() && output_ch_) output_ch_->put(std::move(response));
}

void ChanServer::pipeline_loop() {
  detail::set_thread_name("rpcwire-pipe");
  // One thread takes the entries in order, and a request is registered before the next entry is
  // taken. A cancellation that follows its request therefore finds it, unless it has already been
  // answered.
  while (auto entry = pipeline_ch_->take()) {
    try {
      if (entry->kind == MessageKind::request)
        request_received(*context_, entry->message, entry->batch);
      else
        receive_notification(*context_, entry->message);
    } catch (...) {
      // The receive operations report their own failures; nothing may end this thread.
    }
  }
  // Wakes the receive thread, which holds back the shutdown until this point.
  pipeline_drained_.set_value();
}

void ChanServer::shutdown_sequence() {
  // Every step runs even when one before it fails, so waiters on `join` always wake.
  try {
    // Comes first because a handler blocked on a request of its own would otherwise keep the later
    // wait from ending.
    reject_pending_sent(Failure{std::string(kShuttingDownMessage), Json::object(), nullptr});
  } catch (...) {
  }
  if (output_ch_) output_ch_->close();
  try {
    if (on_close_) on_close_();
  } catch (...) {
  }
  // A handler still running may yet log its failure: the log closes once none runs.
  cancel_received_and_wait();
  log_ch_->close();
  if (trace_ch_) trace_ch_->close();
  // Set last, so whoever waits on the future finds the channels closed and the tracked tasks
  // finished.
  join_promise_.set_value();
}

void ChanServer::cancel_received_and_wait() {
  std::vector<std::shared_ptr<PendingReceivedRequest>> running;
  {
    std::lock_guard lock(pending_mutex_);
    for (auto& [key, pending] : pending_received_) running.push_back(pending);
  }
  // Nobody will read their answers now; let cooperative handlers stop early.
  for (auto& pending : running) pending->cancellation->cancel();
  std::unique_lock lock(tasks_mutex_);
  // Covers tasks on both executors. A handler that ignores its token holds this up until it
  // returns.
  tasks_cv_.wait(lock, [&] { return tasks_in_flight_ == 0; });
}

void ChanServer::reject_pending_sent(const Failure& failure) {
  std::vector<std::shared_ptr<PendingRequest>> snapshot;
  {
    std::lock_guard lock(pending_mutex_);
    for (auto& [key, pending] : pending_sent_) snapshot.push_back(pending);
  }
  // Done on a snapshot with the mutex released, because steps attached to a promise may call back
  // into this object. The entries stay in the map, so a late response is still matched and
  // removed.
  for (auto& pending : snapshot) pending->promise()->reject(failure);
}

// ---- sending -----------------------------------------------------------------------------------

std::shared_ptr<PendingRequest> ChanServer::send_request(std::string_view method,
                                                         const Json& params) {
  Json id = request_id_.fetch_add(1) + 1;
  Instant started = now();
  Json req = requests::request(id, method, params);
  auto p = detail::Promise::create();
  auto pending = std::make_shared<PendingRequest>(p, id, std::string(method), started);
  // A weak reference, so a request that someone still holds does not keep the endpoint alive.
  std::weak_ptr<ChanServer> weak = weak_from_this();
  // Telling the peer is part of cancelling: it happens once, on the cancelling thread.
  p->on_settle([weak, id](const Outcome& outcome) {
    if (outcome.state != Outcome::State::cancelled) return;
    if (auto self = weak.lock()) self->send_notification(kCancelRequestMethod, Json::object({{"id", id}}));
  });
  trace([&](const trace::Tracer& t) { return t.sending_request(req, started); });
  {
    std::lock_guard lock(pending_mutex_);
    // Registered before the message is sent; a quick response could otherwise arrive first and be
    // treated as unmatched.
    pending_sent_[id_key(id)] = pending;
  }
  output_ch_->put(std::move(req));
  return pending;
}

void ChanServer::send_notification(std::string_view method, Json params) {
  Instant at = now();
  Json notif = requests::notification(method, std::move(params));
  trace([&](const trace::Tracer& t) { return t.sending_notification(notif, at); });
  output_ch_->put(std::move(notif));
}

// ---- receiving ---------------------------------------------------------------------------------

void ChanServer::receive_response(const Json& resp) {
  try {
    const Json& id = field_or_null(resp, "id");
    Instant finished = now();
    std::shared_ptr<PendingRequest> pending;
    {
      std::lock_guard lock(pending_mutex_);
      auto it = pending_sent_.find(id_key(id));
      if (it != pending_sent_.end()) {
        pending = std::move(it->second);
        // Found and removed under one lock, so a second response with the same id is reported as
        // unmatched.
        pending_sent_.erase(it);
      }
    }
    if (!pending) {
      trace([&](const trace::Tracer& t) { return t.received_unmatched_response(resp, finished); });
      return;
    }
    Json req = Json::object({{"id", pending->id()}, {"method", pending->method()}});
    trace([&](const trace::Tracer& t) {
      return t.received_response(req, resp, pending->started(), finished);
    });
    // Settling on the executor keeps steps attached to the promise from holding up the receive
    // loop.
    submit_tracked(*response_executor_, [p = pending->promise(), resp] {
      const Json& error = field_or_null(resp, "error");
      // An "error" of null or false counts as success, and a missing "result" then resolves to
      // null. On a real error the whole response becomes the failure's data.
      if (truthy(error))
        p->reject(Failure{std::string(kErrorResponseMessage), resp, nullptr});
      else
        p->resolve(field_or_null(resp, "result"));
    });
  } catch (...) {
    log_error_receiving(std::current_exception(), resp);
  }
}

Json ChanServer::response_for_outcome(const Outcome& outcome, const Json& resp, const Json& req) {
  switch (outcome.state) {
    case Outcome::State::resolved:
      // A handler reports an error of its own by returning an object with an "error" member, which
      // infer() turns into an error response.
      return responses::infer(resp, outcome.value);
    case Outcome::State::cancelled:
      return cancellation_response(resp, req);
    case Outcome::State::rejected:
      break;
  }
  // The cause goes to the log only; the client gets a general internal error that names its
  // request and not the exception's text.
  log_error_receiving(outcome.failure.cause, req);
  return internal_error_response(resp, req);
}

void ChanServer::finish_received(const Json& id, const Json& req, Instant started, Json response,
                                 const BatchPtr& batch) {
  {
    std::lock_guard lock(pending_mutex_);
    // Removed before the answer goes out, because the client may reuse the id as soon as it has
    // the answer, and a later erase would then hit the new request.
    pending_received_.erase(id_key(id));
  }
  Instant finished = now();
  trace([&](const trace::Tracer& t) { return t.sending_response(req, response, started, finished); });
  answer(std::move(response), batch);
}

void ChanServer::receive_request(const std::any& context, const Json& req) { request_received(context, req, nullptr); }

// Registers the request, attaches the answering step to its promise and hands the handler to the
// request executor. It returns without waiting for the handler, so a slow request does not block
// the messages behind it.
void ChanServer::request_received(const std::any& context, const Json& req, const BatchPtr& batch) {
  const Json id = field_or_null(req, "id");
  const std::string method = field_or_null(req, "method").is_string()
                                 ? field_or_null(req, "method").get<std::string>()
                                 : std::string();
  Instant started = now();
  Json resp = responses::response(id);
  std::shared_ptr<PendingReceivedRequest> pending;
  try {
    trace([&](const trace::Tracer& t) { return t.received_request(req, started); });
    const RequestHandler* handler = handlers_->find_request(method);
    if (handler == nullptr) {
      log("warn", "received unexpected request", Json(shown_method(method)));
      finish_received(id, req, started, responses::error(resp, errors::not_found(method)), batch);
      return;
    }
    pending = std::make_shared<PendingReceivedRequest>(
        PendingReceivedRequest{detail::Promise::create(), CancellationToken::create()});
    {
      std::lock_guard lock(pending_mutex_);
      pending_received_[id_key(id)] = pending;
    }
    // One shared copy of the request (its params may hold a whole file) serves the handler
    // and the answering step.
    auto shared_req = std::make_shared<const Json>(req);
    // Attached before the handler is submitted, so every way of settling the promise, by result,
    // failure or cancellation, ends in finish_received().
    pending->result_promise->on_settle([this, id, shared_req, resp, started, batch](const Outcome& outcome) {
      Json response;
      try {
        response = response_for_outcome(outcome, resp, *shared_req);
      } catch (...) {
        // A failure while building the response still produces an answer, so the client is not
        // left waiting.
        response = internal_error_response(resp, *shared_req);
      }
      finish_received(id, *shared_req, started, std::move(response), batch);
    });
    // The endpoint's own context is shared. Any other is copied, because the handler may run after
    // the caller's reference has gone.
    auto shared_context = &context == context_.get() ? context_
                                                     : std::make_shared<const std::any>(context);
    RequestContext rc{method, id, std::move(shared_context), pending->cancellation, this};
    auto promise = pending->result_promise;
    submit_tracked(*request_executor_, [handler, rc = std::move(rc), shared_req, promise] {
      CancellationScope scope(rc.cancellation);
      try {
        promise->resolve((*handler)(rc, field_or_null(*shared_req, "params")));
      } catch (const Interrupted&) {
        // A handler stopped by its token ends as cancelled, which gives code -32800 and not an
        // internal error.
        promise->cancel();
      } catch (...) {
        promise->reject(Failure{failure_text(std::current_exception()), std::nullopt,
                                std::current_exception()});
      }
    });
  } catch (...) {
    auto error = std::current_exception();
    if (pending) {
      // The answering steps are attached: let them log and answer the failure.
      pending->result_promise->reject(Failure{failure_text(error), std::nullopt, error});
      return;
    }
    // Nothing is registered and no answering step exists yet, so the failure is logged and
    // answered directly.
    log_error_receiving(error, req);
    answer(internal_error_response(resp, req), batch);
  }
}

void ChanServer::receive_notification(const std::any& context, const Json& notif) {
  try {
    const Json& method_value = field_or_null(notif, "method");
    std::string method = method_value.is_string() ? method_value.get<std::string>() : "";
    const Json& params = field_or_null(notif, "params");
    Instant at = now();
    trace([&](const trace::Tracer& t) { return t.received_notification(notif, at); });
    // Cancellation is handled here and does not reach the handler table, even if a handler is
    // registered for that method.
    if (method == kCancelRequestMethod) {
      const Json& id = field_or_null(params, "id");
      std::shared_ptr<PendingReceivedRequest> pending;
      {
        std::lock_guard lock(pending_mutex_);
        auto it = pending_received_.find(id_key(id));
        // Only the pointer is taken under the lock. Cancelling settles the promise, and its
        // answering step locks the same mutex in finish_received().
        if (it != pending_received_.end()) pending = it->second;
      }
      if (pending)
        pending->cancel();
      else
        trace([&](const trace::Tracer& t) {
          return t.received_unmatched_cancellation_notification(notif, at);
        });
      return;
    }
    // The handler runs right here on the calling thread, so notifications from the pipeline take
    // effect one at a time and a slow one delays the entries behind it.
    const NotificationHandler* handler = handlers_->find_notification(method);
    if (handler == nullptr) {
      log("warn", "received unexpected notification", Json(shown_method(method)));
      return;
    }
    (*handler)(NotificationContext{method, &context, this}, params);
  } catch (...) {
    log_error_receiving(std::current_exception(), notif);
  }
}

}  // namespace rpcwire
