/*
 * Drives a JSON-RPC endpoint through in-memory channels and checks what comes out of it: answers,
 * log entries, trace texts and the state left after it closes. A Harness holds the channels and
 * the handler table; a test fills the table, calls start, puts messages in and takes answers out
 * with a bounded wait. Log and trace entries are read without waiting, so a test first calls
 * settle, which sends one more request and takes its answer. Gate keeps a handler running until
 * the test opens it or the request is cancelled, which makes the order of events certain where
 * sleeping would only make it likely. A few tests build the endpoint by hand because they need
 * options the Harness does not set.
 */
#include "rpcwire/server.hpp"

#include "rpcwire/framing.hpp"

#include <pthread.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace rpcwire;
using namespace std::chrono_literals;
using veltarion::util::Interrupted;
using veltarion::util::WakeOnCancel;

namespace {

Json j(const std::string& text) { return Json::parse(text); }

std::string thread_name() {
  // The buffer is zeroed, so a failed lookup gives an empty string and not leftover bytes.
  char name[32] = {};
  pthread_getname_np(pthread_self(), name, sizeof name);
  return name;
}

// A gate a handler waits at until the test opens it or the request is cancelled.
class Gate {
 public:
  // The gate stays open once opened: a handler that reaches wait later passes straight through.
  void open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    cv_.notify_all();
  }
  // True when opened, false when the calling thread's token was cancelled.
  // The waker is registered before the lock is taken and removed after it is let go: it takes
  // the lock itself, and it runs at once when the token is already cancelled, or on the
  // cancelling thread while removal waits for it.
  bool wait() {
    auto token = veltarion::util::current_token();
    WakeOnCancel wake([this] {
      // Nothing is written here, yet the lock is needed: without it a cancellation could fall
      // between the predicate's check and the sleep, and its wake-up would be lost.
      std::lock_guard l(mutex_);
      cv_.notify_all();
    });
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [&] { return open_ || token->cancelled(); });
    // Reports the gate and not the token, so a thread whose token is cancelled after the gate was
    // opened still gets true.
    return open_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool open_ = false;
};

// One endpoint with the channels around it. Handlers go into the table before start, and server
// and join are empty until then.
struct Harness {
  std::shared_ptr<InputChannel> in = std::make_shared<InputChannel>(1);
  std::shared_ptr<OutputChannel> out = std::make_shared<OutputChannel>(64);
  std::shared_ptr<LogChannel> log = std::make_shared<LogChannel>(100, detail::BufferKind::sliding);
  std::shared_ptr<TraceChannel> trace = std::make_shared<TraceChannel>(100, detail::BufferKind::sliding);
  HandlerTable table;
  std::shared_ptr<ChanServer> server;
  // Atomic because the close callback may run on a thread of the server while the test reads the
  // count.
  std::atomic<int> closes{0};
  std::shared_future<void> join;

  // The default level makes the endpoint write trace texts, which several tests search.
  void start(std::optional<std::string> level = "messages") {
    ChanServerOptions options;
    options.input_ch = in;
    options.output_ch = out;
    options.log_ch = log;
    options.trace_ch = trace;
    options.trace_level = level;
    options.on_close = [this] { ++closes; };
    // The table is copied here, so a handler registered after start would not be seen by the
    // server.
    options.handlers = std::make_shared<const HandlerTable>(table);
    server = ChanServer::create(std::move(options));
    // The context travels as a std::any, and the echo handler casts it back to std::string. A bare
    // literal would be stored as a const char* and that cast would throw.
    join = server->start(std::string("the context"));
  }
  // A fatal assertion leaves only this function, not the calling test, so after a failed put the
  // test goes on and fails again at its next wait.
  void send(const std::string& json) { ASSERT_TRUE(in->put(Inbound{j(json), false})); }
  // Empty when the wait runs out or the closed channel has nothing left, so a missing answer fails
  // an assertion and does not hang the run.
  std::optional<Json> next(std::chrono::milliseconds wait = 5s) { return out->take_for(wait); }
  // Takes the entries out of the channel without waiting: a second call returns just what was
  // logged since the first. The same holds for traces below.
  std::vector<LogEntry> logs() {
    std::vector<LogEntry> entries;
    while (auto e = log->poll()) entries.push_back(std::move(*e));
    return entries;
  }
  std::vector<std::string> traces() {
    std::vector<std::string> texts;
    while (auto e = trace->poll()) texts.push_back(e->text);
    return texts;
  }
  // Waits until every log entry up to now is in: a request answered after them proves it.
  void settle() {
    // Tests that use this register "sync". Without it the answer would be an error with the same
    // id, which passes the check below, but a warning would be added to the log.
    send(R"({"jsonrpc":"2.0","id":"sync","method":"sync"})");
    auto r = next();
    // Takes exactly one answer, so this also fails when an earlier message was answered
    // unexpectedly and that answer is still queued.
    ASSERT_TRUE(r && (*r)["id"] == "sync");
  }
};

bool contains(const std::vector<std::string>& texts, const std::string& part) {
  // Matches a part of the text because trace entries carry values that change from run to run,
  // such as how long a request took.
  for (const auto& t : texts)
    if (t.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST(ChanServer, AnswersRequestsOnTheRequestExecutorWithTheHandlersResult) {
  Harness h;
  h.table.on_request("sync", [](const RequestContext&, const Json&) { return Json(nullptr); });
  h.table.on_request("echo", [](const RequestContext& rc, const Json& params) {
    return Json::object({{"params", params},
                         {"thread", thread_name()},
                         {"context", std::any_cast<std::string>(*rc.context)}});
  });
  h.table.on_request("null", [](const RequestContext&, const Json&) { return Json(nullptr); });
  h.table.on_request("error-map", [](const RequestContext&, const Json&) {
    return j(R"({"error":{"code":-32602,"message":"Invalid params"}})");
  });
  // An "error" member that is null does not make the result an error: the whole map goes back
  // under "result", while "error-map" above is sent as an error response.
  h.table.on_request("null-error-map", [](const RequestContext&, const Json&) {
    return j(R"({"error":null,"value":1})");
  });
  h.start();
  h.send(R"({"jsonrpc":"2.0","id":1,"method":"echo","params":{"start-line":3}})");
  auto r = h.next();
  ASSERT_TRUE(r);
  EXPECT_EQ((*r)["id"], 1);
  EXPECT_EQ((*r)["result"]["params"], j(R"({"start-line":3})"));
  EXPECT_EQ((*r)["result"]["context"], "the context");
  // Finding the prefix at position 0 is a starts-with test, which leaves room for a suffix after
  // the common part of the thread name.
  EXPECT_EQ((*r)["result"]["thread"].get<std::string>().rfind("rpcwire-req", 0), 0u);

  struct Case {
    const char* method;
    const char* expected;
  };
  const Case cases[] = {
      {"null", R"({"jsonrpc":"2.0","id":2,"result":null})"},
      {"error-map", R"({"jsonrpc":"2.0","id":2,"error":{"code":-32602,"message":"Invalid params"}})"},
      {"null-error-map", R"({"jsonrpc":"2.0","id":2,"result":{"error":null,"value":1}})"},
  };
  for (const auto& c : cases) {
    h.send(std::string(R"({"jsonrpc":"2.0","id":2,"method":")") + c.method + "\"}");
    auto response = h.next();
    ASSERT_TRUE(response) << c.method;
    // Compares the text and not the parsed value, so the order of the members is checked too.
    EXPECT_EQ(response->dump(), c.expected);
  }
  // Nothing is waited for here: a request has to leave the table of received ids before its answer
  // can be read by the peer.
  EXPECT_TRUE(h.server->pending_received_ids().empty());
  auto traces = h.traces();
  EXPECT_TRUE(contains(traces, "Received request 'echo - (1)'"));
  EXPECT_TRUE(contains(traces, "Sending response 'echo - (1)'. Request took "));
}

TEST(ChanServer, UnknownMethodsAreAnsweredOrWarnedAbout) {
  Harness h;
  h.table.on_request("sync", [](const RequestContext&, const Json&) { return Json(nullptr); });
  h.table.on_request("known", [](const RequestContext&, const Json&) { return Json(1); });
  h.start();
  // Differs from the registered "known" only in its capital letter, so this also shows that method
  // names are matched by case.
  h.send(R"({"jsonrpc":"2.0","id":5,"method":"Known"})");
  auto r = h.next();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->dump(),
            R"({"jsonrpc":"2.0","id":5,"error":{"code":-32601,"message":"Method not found","data":{"method":"Known"}}})");
  // Sends no id, so no answer may follow; settle would take a stray one in place of its own and
  // fail.
  h.send(R"({"jsonrpc":"2.0","method":"no/such/notification"})");
  h.settle();
  auto logs = h.logs();
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(logs[0].level, "warn");
  EXPECT_EQ(logs[0].text, "received unexpected request");
  EXPECT_EQ(logs[0].extra, Json("Known"));
  EXPECT_EQ(logs[1].text, "received unexpected notification");
  EXPECT_EQ(logs[1].extra, Json("no/such/notification"));
}

TEST(ChanServer, AnyNumberIdIsAnsweredAndAnIdNoAnswerCouldCarryIsNotRun) {
  Harness h;
  std::atomic<int> runs{0};
  h.table.on_request("sync", [](const RequestContext&, const Json&) { return Json(nullptr); });
  // Returns the count after adding to it, so the test can tell a request that was run from one
  // that was refused.
  h.table.on_request("count", [&](const RequestContext&, const Json&) { return Json(++runs); });
  h.start();
  // The last one is 2^64 - 1, the largest unsigned 64-bit number, which a signed 64-bit id could
  // not hold.
  for (const char* id : {"-1", "2.5", "18446744073709551615"}) {
    h.send(std::string(R"({"jsonrpc":"2.0","method":"count","id":)") + id + "}");
    auto r = h.next();
    ASSERT_TRUE(r) << id << ": the client would wait for good";
    EXPECT_EQ((*r)["id"], j(id));
    EXPECT_TRUE(r->contains("result")) << r->dump();
  }
  // JSON values that cannot serve as an id. Since the answer cannot repeat them it carries null,
  // and the handler must not run.
  for (const char* id : {"{}", "[1]", "true"}) {
    h.send(std::string(R"({"jsonrpc":"2.0","method":"count","id":)") + id + "}");
    auto r = h.next();
    ASSERT_TRUE(r) << id << ": the client would wait for good";
    EXPECT_EQ(r->dump(), R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"Invalid Request"}})") << id;
  }
  h.settle();
  // Three runs come from the number ids of the first loop; the three refused messages add log
  // entries and no runs.
  EXPECT_EQ(runs, 3);
  auto logs = h.logs();
  ASSERT_EQ(logs.size(), 3u);
  for (const auto& log : logs) EXPECT_EQ(log.text, "Error reading message: Invalid Request (-32600)");
}

// An invalid value is answered -32600, with its id when an answer can carry it, so that the
// client does not wait for good; it is never run. A malformed response gets no answer:
// answering a response could start an exchange of errors.
TEST(ChanServer, AnInvalidRequestIsAnsweredWithItsIdElseNull) {
  Harness h;
  std::atomic<int> runs{0};
  h.table.on_request("sync", [](const RequestContext&, const Json&) { return Json(nullptr); });
  h.table.on_request("m", [&](const RequestContext&, const Json&) { return Json(++runs); });
  // "m" is registered both ways, so an invalid value wrongly taken for a request or for a
  // notification would raise the same counter.
  h.table.on_notification("m", [&](const NotificationContext&, const Json&) { ++runs; });
  h.start();
  struct Case {
    const char* message;
    const char* answered_id;  // nullptr: no answer
  };
  const Case cases[] = {
      {R"({"jsonrpc":"1.0","id":7,"method":"m"})", "7"},
      {R"({"jsonrpc":1.0,"id":"s","method":"m"})", R"("s")"},
      {R"({"id":8,"method":"m"})", "8"},
      {R"({"jsonrpc":"2.0","id":9,"method":5})", "9"},
      {R"({"jsonrpc":"2.0","method":5})", "null"},
      {R"({"jsonrpc":"2.0","id":{"a":1},"method":"m"})", "null"},
      {R"({"jsonrpc":"1.0","method":"m"})", "null"},
      {R"({"jsonrpc":"2.0","id":75})", "75"},
      {R"({"jsonrpc":"2.0","id":"s"})", R"("s")"},
      {R"({"jsonrpc":"2.0"})", "null"},
      {R"({})", "null"},
      {R"("text")", "null"},
      {R"(42)", "null"},
      {R"(false)", "null"},
      {R"({"jsonrpc":"1.0","id":3,"result":1})", nullptr},
      {R"({"jsonrpc":"2.0","id":[1],"result":1})", nullptr},
      {R"({"jsonrpc":"2.0","error":{"code":1}})", nullptr},
  };
  for (const auto& c : cases) {
    // Each text is well-formed JSON and gets through the parser in send, so what is refused here
    // is the shape of the message.
    h.send(c.message);
    // The cases without an answer come last in the table. An answer sent to one of them would
    // still be queued when settle runs, and settle would fail on its id.
    if (!c.answered_id) continue;
    auto r = h.next();
    ASSERT_TRUE(r) << c.message << ": the client would wait for good";
    EXPECT_EQ(r->dump(), std::string(R"({"jsonrpc":"2.0","id":)") + c.answered_id +
                             R"(,"error":{"code":-32600,"message":"Invalid Request"}})")
        << c.message;
  }
  h.settle();  // the sync answer comes next: nothing else was answered
  EXPECT_EQ(runs, 0);
  auto logs = h.logs();
  // Refused responses are logged as well although they are not answered: 14 answered cases and 3
  // silent ones give 17 entries.
  ASSERT_EQ(logs.size(), std::size(cases));
  for (const auto& log : logs) EXPECT_EQ(log.text, "Error reading message: Invalid Request (-32600)");
}

// A batch is answered with one array holding the answers of its requests and of its invalid
// items, once all are in; one of notifications only is not answered, an empty one is invalid.
TEST(ChanServer, ABatchIsAnsweredWithOneArrayOfItsAnswers) {
  Gate gate;  // declared first: it outlives the server, whose threads may still wake it
  Harness h;
  std::atomic<int> notes{0};
  h.table.on_request("sync", [](const RequestContext&, const Json&) { return Json(nullptr); });
  h.table.on_request("echo", [](const RequestContext&, const Json& params) { return params; });
  h.table.on_request("gated", [&](const RequestContext&, const Json&) {
    gate.wait();
    return Json("opened");
  });
  h.table.on_notification("note", [&](const NotificationContext&, const Json&) { ++notes; });
  h.start();
  const std::string invalid = R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"Invalid Request"}})";
  // An empty batch is answered with a single error object, not with an array holding one.
  h.send("[]");
  auto r = h.next();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->dump(), invalid);

  // Seven items give six answers, as the notification has none. The bare 1 and the nested empty
  // array are both invalid items with a null id, so a batch inside a batch is not opened; the last
  // item has an id but no method, so its error carries 4.
  h.send(R"([{"jsonrpc":"2.0","id":1,"method":"gated"},
             {"jsonrpc":"2.0","method":"note"},
             1,
             {"jsonrpc":"2.0","id":2,"method":"nope"},
             {"jsonrpc":"2.0","id":3,"method":"echo","params":3},
             [],
             {"jsonrpc":"2.0","id":4}])");
  h.settle();  // nothing of the batch goes out while one of its requests runs
  gate.open();
  r = h.next();
  ASSERT_TRUE(r && r->is_array()) << (r ? r->dump() : "no answer");
  // The requests run on executor threads and may finish in any order, so the answers are compared
  // as sorted texts on both sides.
  std::vector<std::string> answers;
  for (const auto& a : *r) answers.push_back(a.dump());
  std::sort(answers.begin(), answers.end());
  const std::vector<std::string> expected = {
      invalid,
      invalid,
      R"({"jsonrpc":"2.0","id":1,"result":"opened"})",
      R"({"jsonrpc":"2.0","id":2,"error":{"code":-32601,"message":"Method not found","data":{"method":"nope"}}})",
      R"({"jsonrpc":"2.0","id":3,"result":3})",
      R"({"jsonrpc":"2.0","id":4,"error":{"code":-32600,"message":"Invalid Request"}})",
  };
  auto sorted = expected;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(answers, sorted);

  h.send(R"([{"jsonrpc":"2.0","method":"note"},{"jsonrpc":"2.0","method":"note"}])");
  // Sent right after a batch of two notifications. As the next answer belongs to this one, the
  // batch before it got none.
  h.send(R"([1,"x"])");
  r = h.next();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->dump(), "[" + invalid + "," + invalid + "]");
  h.settle();
  // One notification came in the mixed batch and two in the batch of notifications.
  EXPECT_EQ(notes, 3);
}

// An id the number type cannot hold as written is answered with its own text, and a
// cancellation naming it finds its request.
TEST(ChanServer, AnIdBeyondTheNumberTypeIsAnsweredAsItWasWritten) {
  Gate gate;  // declared first: it outlives the server, whose threads may still wake it
  Harness h;
  std::promise<void> started;
  h.table.on_request("sync", [](const RequestContext&, const Json&) { return Json(nullptr); });
  h.table.on_request("m", [](const RequestContext&, const Json&) { return Json(1); });
  h.table.on_request("slow", [&](const RequestContext&, const Json&) {
    started.set_value();
    gate.wait();
    return Json("late");
  });
  h.start();
  // This is 2^70, beyond a 64-bit integer. Kept as a double it would be written back in another
  // form, so the digits must come from the original text.
  const std::string big = "1180591620717411303424";
  const auto send_with_big_id = [&](const std::string& method) {
    // The third field hands the server the id as it was written, beside the parsed value.
    Inbound value{j(R"({"jsonrpc":"2.0","id":)" + big + R"(,"method":")" + method + R"("})"), false, big};
    ASSERT_TRUE(h.in->put(std::move(value)));
  };
  send_with_big_id("m");
  auto r = h.next();
  ASSERT_TRUE(r);
  // Uses wire_text where other tests use dump, because the check is about the id's digits as they
  // are sent.
  EXPECT_EQ(wire_text(*r), R"({"jsonrpc":"2.0","id":)" + big + R"(,"result":1})");
  send_with_big_id("slow");
  // The handler must be running before the cancellation goes in, so that it meets a request in
  // progress.
  started.get_future().wait();
  // This goes through send, which passes no separate id text, so the request has to be found from
  // the parsed params alone.
  h.send(R"({"jsonrpc":"2.0","method":"$/cancelRequest","params":{"id":)" + big + "}}");
  r = h.next();
  ASSERT_TRUE(r);
  EXPECT_EQ(wire_text(*r), R"({"jsonrpc":"2.0","id":)" + big +
                               R"(,"error":{"code":-32800,"message":"The request {:id )" + big +
                               R"(, :method \"slow\"} has been cancelled.","data":{"id":)" + big +
                               R"(,"method":"slow"}}})");
}

TEST(ChanServer, AHugeUnknownMethodNameIsCutInTheAnswerAndTheLog) {
  Harness h;
  h.table.on_request("sync", [](const RequestContext&, const Json&) { return Json(nullptr); });
  h.start();
  // About a million characters. The answer's data and both log entries must hold just the first
  // kMaxShownMethod of them followed by the marker.
  const std::string method(1 << 20, 'm');
  h.send(R"({"jsonrpc":"2.0","id":1,"method":")" + method + "\"}");
  auto r = h.next();
  ASSERT_TRUE(r);
  const std::string shown = std::string(kMaxShownMethod, 'm') + std::string(kCutMarker);
  EXPECT_EQ((*r)["error"]["data"]["method"], shown);
  h.send(R"({"jsonrpc":"2.0","method":")" + method + "\"}");
  h.settle();
  auto logs = h.logs();
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(logs[0].extra, Json(shown));
  EXPECT_EQ(logs[1].extra, Json(shown));
}

TEST(ChanServer, FailingHandlersAnswerInternalErrorAndInterruptedOnesCancelled) {
  Harness h;
  h.table.on_request("sync", [](const RequestContext&, const Json&) { return Json(nullptr); });
  h.table.on_request("throws", [](const RequestContext&, const Json&) -> Json {
    throw std::runtime_error("boom");
  });
  // Interrupted is taken as a cancellation, not as a failure: the answer has code -32800, where
  // any other exception here gives -32603.
  h.table.on_request("interrupted", [](const RequestContext&, const Json&) -> Json {
    throw Interrupted();
  });
  h.start();
  h.send(R"({"jsonrpc":"2.0","id":7,"method":"throws"})");
  auto r = h.next();
  ASSERT_TRUE(r);
  // The text "boom" does not reach the peer; the answer names only the id and the method.
  EXPECT_EQ(r->dump(),
            R"({"jsonrpc":"2.0","id":7,"error":{"code":-32603,"message":"Internal error","data":{"id":7,"method":"throws"}}})");
  h.send(R"({"jsonrpc":"2.0","id":"i","method":"interrupted"})");
  r = h.next();
  ASSERT_TRUE(r);
  EXPECT_EQ((*r)["error"]["code"], -32800);
  EXPECT_EQ((*r)["error"]["message"], R"(The request {:id "i", :method "interrupted"} has been cancelled.)");
  h.settle();
  auto logs = h.logs();
  ASSERT_EQ(logs.size(), 1u);  // the cancellation is not logged
  EXPECT_EQ(logs[0].level, "error");
  EXPECT_EQ(logs[0].text, "Error receiving message: Internal error (-32603)\n{:id 7, :method \"throws\"}");
  // The log entry keeps the handler's exception itself, so its type survives and can be rethrown
  // for inspection.
  ASSERT_TRUE(logs[0].error);
  EXPECT_THROW(std::rethrow_exception(logs[0].error), std::runtime_error);
}

TEST(ChanServer, CancelRequestAnswersAtOnceAndDropsTheLateResult) {
  Gate gate;  // declared first: it outlives the server, whose threads may still wake it
  Harness h;
  std::promise<void> started, finished;
  std::atomic<bool> saw_cancel{false};
  h.table.on_request("sync", [](const RequestContext&, const Json&) { return Json(nullptr); });
  h.table.on_request("slow", [&](const RequestContext& rc, const Json&) {
    started.set_value();
    bool opened = gate.wait();
    // Written before the promise is set. The test reads it after waiting on the future, which
    // orders the two.
    saw_cancel = !opened && rc.cancelled();
    finished.set_value();
    return Json("late");
  });
  // If the cancellation were passed on to this handler, its exception would leave an error entry,
  // and the check for an empty log below would fail.
  h.table.on_notification("$/cancelRequest", [](const NotificationContext&, const Json&) {
    throw std::logic_error("the cancellation never reaches the table");
  });
  h.start();
  h.send(R"({"jsonrpc":"2.0","id":7,"method":"slow"})");
  started.get_future().wait();
  // A string id never matches an integer one.
  h.send(R"({"jsonrpc":"2.0","method":"$/cancelRequest","params":{"id":"7"}})");
  // The gate is never opened in this test, so the cancellation is what ends the handler's wait,
  // and the answer does not depend on the handler's result.
  h.send(R"({"jsonrpc":"2.0","method":"$/cancelRequest","params":{"id":7}})");
  auto r = h.next();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->dump(),
            R"({"jsonrpc":"2.0","id":7,"error":{"code":-32800,"message":"The request {:id 7, :method \"slow\"} has been cancelled.","data":{"id":7,"method":"slow"}}})");
  ASSERT_EQ(finished.get_future().wait_for(5s), std::future_status::ready);
  EXPECT_TRUE(saw_cancel);
  h.settle();  // the late "late" would have come before this answer
  EXPECT_FALSE(h.next(50ms));
  EXPECT_TRUE(h.logs().empty());
  // Emptying the trace here matters: the last check below must find a new entry, not the one left
  // by the string id "7", which is shown with the same text.
  auto traces = h.traces();
  EXPECT_TRUE(contains(traces, "Received cancellation notification for unmatched request (7):"));
  // Cancelling an answered request finds nothing.
  h.send(R"({"jsonrpc":"2.0","method":"$/cancelRequest","params":{"id":7}})");
  h.settle();
  EXPECT_TRUE(contains(h.traces(), "for unmatched request (7):"));
}

TEST(ChanServer, SlowRequestsDoNotHoldBackLaterOnes) {
  Gate gate;  // declared first: it outlives the server, whose threads may still wake it
  Harness h;
  h.table.on_request("slow", [&](const RequestContext&, const Json&) {
    gate.wait();
    return Json("slow");
  });
  h.table.on_request("fast", [](const RequestContext&, const Json&) { return Json("fast"); });
  h.start();
  h.send(R"({"jsonrpc":"2.0","id":1,"method":"slow"})");
  h.send(R"({"jsonrpc":"2.0","id":2,"method":"fast"})");
  auto r = h.next();
  ASSERT_TRUE(r);
  // The first request is still held at the gate, so an answer to the second can arrive only if the
  // two run on different threads.
  EXPECT_EQ((*r)["id"], 2);
  gate.open();
  r = h.next();
  ASSERT_TRUE(r);
  EXPECT_EQ((*r)["result"], "slow");
}

TEST(ChanServer, NotificationsRunInArrivalOrderAndUnreadableValuesAreLogged) {
  Harness h;
  // Needs no lock: the handler runs on the pipeline thread, and the test reads the vector only
  // after settle has taken the answer to a later message.
  std::vector<Json> seen;
  h.table.on_request("sync", [](const RequestContext&, const Json&) { return Json(nullptr); });
  h.table.on_notification("note", [&](const NotificationContext& nc, const Json& params) {
    seen.push_back(Json::array({nc.method, params}));
    EXPECT_EQ(thread_name(), "rpcwire-pipe");  // in arrival order, off the reader thread
  });
  h.table.on_notification("bad-note", [](const NotificationContext&, const Json&) {
    throw std::runtime_error("bad");
  });
  h.start();
  h.send(R"({"jsonrpc":"2.0","method":"note","params":1})");
  // An unreadable value has no id to repeat, so it is answered with null. The reader carries on:
  // the messages after it are still handled.
  ASSERT_TRUE(h.in->put(Inbound::unreadable()));
  auto answer = h.next();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->dump(), R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"Parse error"}})");
  h.send(R"({"id":1,"method":"note"})");
  answer = h.next();
  ASSERT_TRUE(answer);
  EXPECT_EQ((*answer)["id"], 1);
  EXPECT_EQ((*answer)["error"]["code"], -32600);
  h.send("false");
  answer = h.next();
  ASSERT_TRUE(answer);
  EXPECT_EQ((*answer)["id"], nullptr);
  // The exception is logged and gets no answer, and it does not stop the pipeline from handling
  // the "note" behind it.
  h.send(R"({"jsonrpc":"2.0","method":"bad-note"})");
  h.send(R"({"jsonrpc":"2.0","method":"note","params":2})");
  h.settle();
  EXPECT_EQ(Json(seen).dump(), R"([["note",1],["note",2]])");
  auto logs = h.logs();
  ASSERT_EQ(logs.size(), 4u);
  EXPECT_EQ(logs[0].text, "Error reading message: Parse error (-32700)");
  EXPECT_EQ(logs[1].text, "Error reading message: Invalid Request (-32600)");
  EXPECT_EQ(logs[2].text, "Error reading message: Invalid Request (-32600)");
  EXPECT_EQ(logs[3].text, "Error receiving message: Internal error (-32603)\n{:method \"bad-note\"}");
}

TEST(ChanServer, SentRequestsMatchTheirResponses) {
  Harness h;
  h.start();
  auto first = h.server->send_request("editor/ask", j(R"({"q":1})"));
  auto second = h.server->send_request("editor/ask", nullptr);
  // Ids of sent requests count up from 1, and the responses put in below rely on that.
  EXPECT_EQ(first->id(), 1);
  EXPECT_EQ(second->id(), 2);
  EXPECT_EQ(h.next()->dump(), R"({"jsonrpc":"2.0","method":"editor/ask","params":{"q":1},"id":1})");
  EXPECT_EQ((*h.next())["id"], 2);

  h.send(R"({"jsonrpc":"2.0","id":1,"result":{"answer":42}})");
  EXPECT_EQ(first->get(), j(R"({"answer":42})"));
  // With both members present the error wins: get throws and the result 3 is ignored.
  h.send(R"({"jsonrpc":"2.0","id":2,"result":3,"error":{"code":-32601,"message":"nope"}})");
  try {
    second->get();
    FAIL() << "an error response must raise";
  } catch (const RequestFailed& e) {
    EXPECT_STREQ(e.what(), "Received error response");
    EXPECT_EQ(e.data()["error"]["code"], -32601);
  }
  // Unlike get, deref does not throw for an error response but returns the response, whose error
  // can be read from it.
  EXPECT_EQ(second->deref(0ms, "t")["error"]["message"], "nope");
  EXPECT_FALSE(first->cancel());  // answered: nothing to cancel, nothing sent
  EXPECT_TRUE(h.server->pending_sent_ids().empty());
  // A second response with the same id is unmatched.
  h.send(R"({"jsonrpc":"2.0","id":1,"result":0})");
  // The stray response went in ahead of the response to this request, so once get returns below,
  // the stray one has been handled and its trace text is in.
  auto third = h.server->send_request("editor/ask", nullptr);
  h.next();
  h.send(R"({"jsonrpc":"2.0","id":3,"result":null})");
  EXPECT_EQ(third->get(), Json(nullptr));
  EXPECT_TRUE(contains(h.traces(), "Received response for unmatched request"));
}

TEST(ChanServer, TimedOutWaitsCancelOnceAndTellThePeer) {
  Harness h;
  h.start();
  auto pending = h.server->send_request("editor/slow", nullptr);
  h.next();
  // A wait that runs out gives back the caller's value from deref but throws from get. Neither
  // cancels the request, as the check of cancelled() below shows.
  EXPECT_EQ(pending->deref(0ms, "not yet"), "not yet");
  EXPECT_THROW(pending->get(10ms), RequestTimeout);
  EXPECT_THROW(pending->get(std::chrono::microseconds(1999)), RequestTimeout);
  // Rounds down: 1999 microseconds become 1 ms, not 2.
  EXPECT_EQ(PendingRequest::to_millis(std::chrono::microseconds(1999)), 1ms);
  // A thousand million years is about 3.15e19 ms, more than the 9.2e18 a signed 64-bit count can
  // hold, so the result stays at the maximum and does not wrap to a negative wait.
  EXPECT_EQ(PendingRequest::to_millis(std::chrono::hours(24 * 365) * 1000000000LL),
            std::chrono::milliseconds::max());
  EXPECT_EQ(PendingRequest::to_millis(std::chrono::seconds(2)), 2000ms);
  EXPECT_FALSE(pending->cancelled());
  EXPECT_EQ(pending->deref_or_cancel(50ms, "gave up"), "gave up");
  EXPECT_TRUE(pending->cancelled());
  auto notice = h.next();
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->dump(), R"({"jsonrpc":"2.0","method":"$/cancelRequest","params":{"id":1}})");
  // Once the request is cancelled, waiting on it throws at once and the fallback value is not
  // used.
  EXPECT_THROW(pending->deref_or_cancel(50ms, "again"), RequestCancelled);
  // Still true for a request cancelled earlier, whereas cancelling an answered one gives false.
  EXPECT_TRUE(pending->cancel());
  EXPECT_FALSE(h.next(50ms));  // one notice, however often it is cancelled
  EXPECT_EQ(pending->describe()["method"], "editor/slow");
  EXPECT_FALSE(pending->describe().contains("p"));
}

TEST(ChanServer, EndOfInputRejectsWaitingRequestsAndWindsDown) {
  Harness h;
  h.start();
  auto a = h.server->send_request("editor/a", nullptr);
  auto b = h.server->send_request("editor/b", nullptr);
  h.next();
  h.next();
  h.in->close();
  // The future becomes ready when the wind-down is over, so the channels and the close count can
  // be checked without further waiting.
  ASSERT_EQ(h.join.wait_for(5s), std::future_status::ready);
  for (const auto& pending : {a, b}) {
    // A rejected request is done: deref gives an empty object and not the fallback "t", while get
    // throws.
    EXPECT_EQ(pending->deref(0ms, "t"), Json::object());
    try {
      pending->get();
      FAIL();
    } catch (const RequestFailed& e) {
      EXPECT_STREQ(e.what(), "Server shutting down. Input is closed so no response is possible.");
    }
  }
  EXPECT_EQ(h.server->pending_sent_ids().size(), 2u);  // rejected requests stay registered
  EXPECT_TRUE(h.out->closed());
  EXPECT_TRUE(h.log->closed());
  EXPECT_TRUE(h.trace->closed());
  EXPECT_EQ(h.closes, 1);
  // Asking again after the endpoint has ended by itself returns done and does not run the close
  // callback's work anew for the caller to wait on.
  EXPECT_EQ(h.server->shutdown(), ShutdownResult::done);
  h.server->send_notification("late", nullptr);  // dropped without an error
  EXPECT_FALSE(h.next(10ms));
}

// The input ends while the pipeline still holds messages behind a slow one and a handler is
// still running: whatever they log reaches the log before it closes, and the answer the
// pipeline gives itself reaches the output before that closes.
TEST(ChanServer, WhatIsStillHandledWhenTheInputEndsIsLoggedBeforeTheLogCloses) {
  Harness h;
  h.table.on_notification("slow", [](const NotificationContext&, const Json&) { std::this_thread::sleep_for(200ms); });
  h.table.on_request("fails-late", [](const RequestContext&, const Json&) -> Json {
    std::this_thread::sleep_for(200ms);
    throw std::runtime_error("late");
  });
  h.start();
  h.send(R"({"jsonrpc":"2.0","id":1,"method":"fails-late"})");
  h.send(R"({"jsonrpc":"2.0","method":"slow"})");
  // This and the next message queue up behind the sleeping "slow" handler, so they are still
  // unhandled when the input closes.
  h.send(R"({"jsonrpc":"2.0","method":"no/such/notification"})");
  h.send(R"({"jsonrpc":"2.0","id":2,"method":"no/such/request"})");
  h.in->close();
  ASSERT_EQ(h.join.wait_for(5s), std::future_status::ready);
  std::vector<std::string> texts;
  for (const auto& entry : h.logs()) texts.push_back(entry.text + (entry.extra ? " " + entry.extra->dump() : ""));
  EXPECT_TRUE(contains(texts, "received unexpected notification \"no/such/notification\"")) << ::testing::PrintToString(texts);
  EXPECT_TRUE(contains(texts, "received unexpected request \"no/such/request\"")) << ::testing::PrintToString(texts);
  EXPECT_TRUE(contains(texts, "Error receiving message: Internal error (-32603)\n{:id 1, :method \"fails-late\"}"))
      << ::testing::PrintToString(texts);
  // The failing handler's own answer may or may not have gone out before the output closed.
  std::optional<Json> not_found;
  // Answers already buffered can still be taken after the output is closed; the loop drains them
  // and keeps the one with id 2.
  while (auto answer = h.next(0ms))
    if ((*answer)["id"] == 2) not_found = answer;
  ASSERT_TRUE(not_found);
  EXPECT_EQ((*not_found)["error"]["code"], -32601);
}

// An executor whose threads keep each task a while after it has returned, as a thread held up
// by the scheduler at that point does.
class LingeringExecutor final : public detail::Executor {
 public:
  ~LingeringExecutor() override {
    // The threads are joined, not detached, so the last reference must not be dropped on one of
    // them: a thread cannot join itself. The test holds its own reference until it ends.
    for (auto& thread : threads_) thread.join();
  }
  void submit(std::function<void()> task) override {
    std::lock_guard lock(mutex_);
    // Each task gets its own thread. The lambda is mutable because it has to clear the task it
    // captured.
    threads_.emplace_back([task = std::move(task)]() mutable {
      task();
      std::this_thread::sleep_for(100ms);
      // Destroys whatever the task captured, 100 ms after it returned and on this thread. A
      // context kept alive by the task would therefore outlast the endpoint.
      task = nullptr;
    });
  }

 private:
  std::mutex mutex_;
  std::vector<std::thread> threads_;
};

// The context given to `start` (in the program, the server's runtime) is destroyed with the
// endpoint, by its owner, never later by an executor thread after the owner has gone on.
TEST(ChanServer, ItsContextIsGoneOnceTheEndpointIsDestroyed) {
  auto executor = std::make_shared<LingeringExecutor>();
  auto context = std::make_shared<int>(7);
  // Watches the context without owning it.
  const std::weak_ptr<int> watched = context;
  auto in = std::make_shared<InputChannel>(1);
  auto out = std::make_shared<OutputChannel>(4);
  auto table = std::make_shared<HandlerTable>();
  table->on_request("echo", [](const RequestContext&, const Json& params) { return params; });
  ChanServerOptions options;
  options.input_ch = in;
  options.output_ch = out;
  options.request_executor = executor;
  options.handlers = table;
  auto server = ChanServer::create(std::move(options));
  // Moved in, so the test keeps no owning reference that would make the final check fail.
  auto join = server->start(std::any(std::move(context)));
  ASSERT_TRUE(in->put(Inbound{j(R"({"jsonrpc":"2.0","id":1,"method":"echo","params":[1]})"), false}));
  // The answer can be read while the executor thread still holds the finished task, and the
  // endpoint is then destroyed with that thread possibly still lingering.
  ASSERT_TRUE(out->take_for(5s));
  in->close();
  ASSERT_EQ(join.wait_for(5s), std::future_status::ready);
  server.reset();
  EXPECT_TRUE(watched.expired());
}

TEST(ChanServer, ShutdownClosesTheInputAndTimesOutWhenTheEndpointHangs) {
  Harness h;
  std::promise<void> release;
  auto released = release.get_future().share();
  h.start();
  // The close callback blocks the wind-down beyond a short shutdown wait.
  ChanServerOptions options;
  auto in = std::make_shared<InputChannel>(1);
  options.input_ch = in;
  options.output_ch = std::make_shared<OutputChannel>(4);
  options.on_close = [released] { released.wait(); };
  auto hanging = ChanServer::create(std::move(options));
  hanging->start({});
  // A timeout leaves the endpoint winding down, so shutdown can be called again, as happens below
  // once the callback is released.
  EXPECT_EQ(hanging->shutdown(50ms), ShutdownResult::timeout);
  release.set_value();
  EXPECT_EQ(hanging->shutdown(), ShutdownResult::done);
  EXPECT_EQ(h.server->shutdown(), ShutdownResult::done);
}

TEST(ChanServer, AFullPipelineRejectsSentRequestsAndThenWaits) {
  Gate gate;  // declared first: it outlives the server, whose threads may still wake it
  Harness h;
  std::promise<void> blocked;
  std::atomic<int> handled{0};
  h.table.on_notification("block", [&](const NotificationContext&, const Json&) {
    blocked.set_value();
    gate.wait();
  });
  h.table.on_notification("noop", [&](const NotificationContext&, const Json&) { ++handled; });
  h.start();
  auto pending = h.server->send_request("editor/ask", nullptr);
  h.next();
  h.send(R"({"jsonrpc":"2.0","method":"block"})");
  // Waits until "block" is being handled and so has left the queue. Otherwise it would take one of
  // the places the loop below means to fill.
  blocked.get_future().wait();
  for (std::size_t i = 0; i < kInputBufferSize; ++i) h.send(R"({"jsonrpc":"2.0","method":"noop"})");
  EXPECT_FALSE(pending->done());
  // One more than the queue holds. Finding it full makes the server reject the request that is
  // waiting for a response, which then gives an empty object.
  h.send(R"({"jsonrpc":"2.0","method":"noop"})");
  EXPECT_EQ(pending->deref(5000ms, "t"), Json::object());
  gate.open();
  h.in->close();
  ASSERT_EQ(h.join.wait_for(5s), std::future_status::ready);
  h.server.reset();  // joins the pipeline thread, which still drains its queue
  // The extra message was held back and not dropped: the kInputBufferSize queued ones and the one
  // that overflowed are all handled.
  EXPECT_EQ(handled, static_cast<int>(kInputBufferSize) + 1);
}

TEST(ChanServer, TraceLevelDefaultsFollowTheOptions) {
  struct Case {
    bool trace;
    bool trace_ch;
    std::optional<std::string> level;
    const char* expected;
  };
  // Without a level, either the flag or a trace channel turns tracing on as "verbose". A given
  // level takes precedence, and "Verbose" ends as "off" because its capital letter matches no
  // known level.
  const Case cases[] = {
      {false, false, std::nullopt, "off"},
      {false, true, std::nullopt, "verbose"},
      {true, false, std::nullopt, "verbose"},
      {true, false, "messages", "messages"},
      {true, true, "Verbose", "off"},
  };
  for (const auto& c : cases) {
    ChanServerOptions options;
    options.input_ch = std::make_shared<InputChannel>(1);
    options.output_ch = std::make_shared<OutputChannel>(1);
    options.trace = c.trace;
    if (c.trace_ch) options.trace_ch = std::make_shared<TraceChannel>(4);
    options.trace_level = c.level;
    auto server = ChanServer::create(std::move(options));
    EXPECT_EQ(server->tracer()->level(), c.expected);
    server->set_trace_level("messages");
    EXPECT_EQ(server->tracer()->level(), "messages");
  }
}

TEST(ChanServer, LogChannelKeepsTheNewestTwentyWithoutWaiting) {
  ChanServerOptions options;
  options.input_ch = std::make_shared<InputChannel>(1);
  options.output_ch = std::make_shared<OutputChannel>(1);
  auto server = ChanServer::create(std::move(options));
  // Neither started nor read from, the server must still accept all 30 entries without blocking.
  // The oldest ten, 0 to 9, give way, which leaves 10 to 29.
  for (int i = 0; i < 30; ++i) server->log("warn", std::to_string(i));
  std::vector<std::string> texts;
  while (auto e = server->log_channel()->poll()) texts.push_back(e->text);
  ASSERT_EQ(texts.size(), kLogBufferSize);
  EXPECT_EQ(texts.front(), "10");
  EXPECT_EQ(texts.back(), "29");
}

TEST(ChanServer, AWaitOnASentRequestEndsWhenTheWaitingThreadIsCancelled) {
  Harness h;
  h.start();
  auto pending = h.server->send_request("editor/ask", nullptr);
  h.next();
  auto token = veltarion::util::CancellationToken::create();
  std::thread waiter([&] {
    // Makes the token the current one of this thread, which is where the wait looks for it.
    veltarion::util::CancellationScope scope(token);
    EXPECT_THROW(pending->get(), Interrupted);
  });
  // Gives the thread time to reach the wait. If it is slower, the token is already cancelled when
  // it gets there, and get must throw just the same.
  std::this_thread::sleep_for(20ms);
  token->cancel();
  waiter.join();
  EXPECT_FALSE(pending->cancelled());  // the request itself stays open, nothing is sent
  EXPECT_FALSE(h.next(20ms));
}
