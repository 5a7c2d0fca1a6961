// Runs a small server built on the standard-stream endpoint in a child process (this test
// binary re-executed with VX_RPCWIRE_TEST_SERVER set) and talks to it over pipes.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "rpcwire/stream_server.hpp"

// POSIX leaves the declaration of environ to the program. Child copies this array so that the
// spawned process keeps the caller's environment.
extern char** environ;

namespace {

using namespace rpcwire;
using namespace std::chrono_literals;

// Decides the role of the process: kIsChild turns it into the server when the variable is set and
// not empty, and Child sets it to 1 for the process it spawns.
constexpr const char* kChildVariable = "VX_RPCWIRE_TEST_SERVER";

// Tries four routes to standard output: C stdio, the C++ stream, a raw write on the descriptor,
// and a raw write from another thread. The flushes matter because output to a pipe is buffered and
// could otherwise stay in memory past the end of the test.
void stray_prints(const char* where) {
  std::printf("stray printf from %s\n", where);
  std::fflush(stdout);
  std::cout << "stray cout from " << where << std::endl;
  [[maybe_unused]] auto n = ::write(STDOUT_FILENO, "stray write\n", 12);
  // The 15 bytes are 11 of JSON and the 4 that end a header. If they leaked, Child::next would
  // take them for a complete header and its prefix check would fail. The join makes sure the write
  // has happened before the handler returns.
  std::thread([] { [[maybe_unused]] auto m = ::write(STDOUT_FILENO, "{\"stray\":1}\r\n\r\n", 15); }).join();
}

// The child's whole life: serve stdin/stdout until the input ends, then exit 0.
[[noreturn]] void run_child_server() {
  auto table = std::make_shared<HandlerTable>();
  table->on_request("test/echo", [](const RequestContext&, const Json& params) { return params; });
  // The return type has to be spelled out: the body only throws, so it would be deduced as void.
  table->on_request("test/throw", [](const RequestContext&, const Json&) -> Json {
    throw std::runtime_error("handler failed");
  });
  table->on_request("test/print", [](const RequestContext&, const Json&) {
    stray_prints("a request handler");
    return Json("printed");
  });
  // Puts two frames on the stream for one request, the notification and the response.
  table->on_request("test/notify", [](const RequestContext& rc, const Json& params) {
    rc.endpoint->send_notification("test/note", params);
    return Json(true);
  });
  table->on_request("test/slow", [](const RequestContext& rc, const Json&) {
    std::mutex mutex;
    std::condition_variable cv;
    // The callback takes the mutex before notifying, so a cancellation cannot slip in between the
    // predicate check and the start of the wait and be missed. The lock below is declared later
    // and therefore released first, which lets a callback still waiting for the mutex finish
    // before the mutex goes away.
    veltarion::util::WakeOnCancel wake([&] {
      std::lock_guard lock(mutex);
      cv.notify_all();
    });
    std::unique_lock lock(mutex);
    // The predicate is checked before sleeping, so a cancellation that came earlier returns at
    // once. Without one, the handler still ends after 20 seconds.
    cv.wait_for(lock, 20s, [&] { return rc.cancelled(); });
    return Json("late");
  });
  table->on_notification("test/print", [](const NotificationContext&, const Json&) {
    stray_prints("a notification handler");
  });
  StreamServerOptions options;
  options.server.handlers = table;
  auto server = stdio_server(std::move(options));
  // Blocks the initialising thread until the endpoint finishes, which the tests bring about by
  // closing the pipe to standard input.
  server->endpoint().start({}).wait();
  // Has to come before _exit, which runs no destructors.
  server.reset();
  ::_exit(0);
}

// Before main: gtest prints to standard output as soon as it starts, and the child's
// standard output must carry nothing but frames.
[[maybe_unused]] const bool kIsChild = [] {
  // An empty value counts as unset. Reading kChildVariable here is fine although other static
  // objects may not exist yet, because it is a compile-time constant.
  const char* flag = std::getenv(kChildVariable);
  if (flag != nullptr && *flag != '\0') run_child_server();
  return false;
}();

// Owns one server process and the parent's ends of its two pipes. Tests send frames and read
// answers with next, then call close_input, wait_exit and at_end_of_output in that order: the
// server stops on the end of its input, and the last check needs its output closed.
class Child {
 public:
  Child() {
    int to_child[2], from_child[2];
    // Close-on-exec keeps the four original descriptors out of the child; the dup2 copies made
    // below do not carry the flag. If the child inherited the write end of its own input pipe, it
    // would never see that input end.
    if (::pipe2(to_child, O_CLOEXEC) != 0 || ::pipe2(from_child, O_CLOEXEC) != 0)
      throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, to_child[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, from_child[1], STDOUT_FILENO);
    std::vector<std::string> env_strings;
    for (char** e = environ; *e != nullptr; ++e) env_strings.emplace_back(*e);
    env_strings.push_back(std::string(kChildVariable) + "=1");
    // Pointers are taken only once env_strings is complete, since a later push_back could move the
    // strings and leave them dangling. The closing null pointer marks the end of the array.
    std::vector<char*> envp;
    for (auto& s : env_strings) envp.push_back(s.data());
    envp.push_back(nullptr);
    // The link leads to the running binary, wherever it was built. The filter matches no test, so
    // a child that did reach main would not run the suite and spawn children of its own.
    std::string exe = "/proc/self/exe", filter = "--gtest_filter=NothingRunsInTheChild";
    char* argv[] = {exe.data(), filter.data(), nullptr};
    if (posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv, envp.data()) != 0)
      throw std::runtime_error("spawn");
    // The parent then drops its copies of the child's ends. While it held the write end of the
    // output pipe, reading out_ could not report the end of the stream.
    posix_spawn_file_actions_destroy(&actions);
    ::close(to_child[0]);
    ::close(from_child[1]);
    in_ = to_child[1];
    out_ = from_child[0];
  }

  // The process is killed and reaped only if wait_exit has not already collected it; after that
  // the system may give the same pid to another process.
  ~Child() {
    close_input();
    if (out_ >= 0) ::close(out_);
    if (pid_ > 0 && !exit_code_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  // A pipe may take just part of the bytes, so the loop goes on with the rest. It blocks while the
  // pipe is full, until the child reads.
  void send_raw(std::string_view bytes) {
    while (!bytes.empty()) {
      ssize_t n = ::write(in_, bytes.data(), bytes.size());
      if (n <= 0) throw std::runtime_error("write to child");
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }

  void send(const std::string& body) {
    send_raw("Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
  }

  // Setting -1 makes a second call harmless, which the destructor relies on after a test has
  // closed the input itself.
  void close_input() {
    if (in_ >= 0) ::close(in_);
    in_ = -1;
  }

  // The next frame, strictly "Content-Length: N\r\n\r\n" then N bytes of JSON; nothing on a
  // time-out or the end of the stream. Anything else fails the test.
  std::optional<Json> next(std::chrono::milliseconds wait = 10s) {
    // One deadline covers the whole frame, so a child that trickles bytes cannot stretch the wait.
    auto deadline = std::chrono::steady_clock::now() + wait;
    std::size_t header_end;
    while ((header_end = buffer_.find("\r\n\r\n")) == std::string::npos)
      if (!fill(deadline)) return std::nullopt;
    std::string header = buffer_.substr(0, header_end);
    const std::string prefix = "Content-Length: ";
    // Searching backwards from position 0 can match only at the start, so stray bytes ahead of the
    // header fail here.
    EXPECT_EQ(header.rfind(prefix, 0), 0u) << "not a frame: " << buffer_;
    std::size_t length = std::stoul(header.substr(prefix.size()));
    // With the header "Content-Length: 17", header_end is 18 and the body starts at 22, so the
    // buffer must reach 39 bytes before the frame is complete.
    std::size_t start = header_end + 4;
    while (buffer_.size() < start + length)
      if (!fill(deadline)) return std::nullopt;
    Json body = Json::parse(buffer_.substr(start, length));
    // Removes just this frame; one read may have brought in the beginning of the next, which stays
    // for the following call.
    buffer_.erase(0, start + length);
    return body;
  }

  // Exit status once the child has ended by itself; -1 when it did not within `wait`.
  int wait_exit(std::chrono::milliseconds wait = 10s) {
    auto deadline = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      // WNOHANG returns 0 while the child runs, hence the polling every 10 ms. A successful call
      // reaps the process, and storing the result tells the destructor to leave the pid alone.
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return *exit_code_;
      }
      std::this_thread::sleep_for(10ms);
    }
    return -1;
  }

  // The read blocks until a byte or the end of the stream arrives, so call this after the child
  // has exited. Bytes already buffered but not consumed by next count as leftover output too.
  bool at_end_of_output() {
    char c;
    return ::read(out_, &c, 1) == 0 && buffer_.empty();
  }

 private:
  // Waits for output and appends one read of up to 64 KiB. False means the time is up, the stream
  // has ended or a call failed; callers do not tell these apart. Less than a whole millisecond
  // left counts as no time.
  bool fill(std::chrono::steady_clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{out_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    char buf[65536];
    ssize_t n = ::read(out_, buf, sizeof buf);
    if (n <= 0) return false;
    buffer_.append(buf, static_cast<std::size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  std::string buffer_;
  // Empty until wait_exit has reaped the child; a death by signal is stored as -1.
  std::optional<int> exit_code_;
};

// Omitted params are sent as an explicit null, not left out.
std::string request(const Json& id, const std::string& method, const Json& params = nullptr) {
  return Json::object({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}}).dump();
}

}  // namespace

TEST(StdioServer, AnswersRequestsAndErrorsOverTheStandardStreams) {
  Child child;
  child.send(request(1, "no/such/method"));
  auto r = child.next();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->dump(),
            R"({"jsonrpc":"2.0","id":1,"error":{"code":-32601,"message":"Method not found","data":{"method":"no/such/method"}}})");

  // Keys are kebab-case inside and camelCase again on the way out.
  child.send(request(2, "test/echo", Json::parse(R"({"startLine":1,"nested":[{"endColumn":2}]})")));
  r = child.next();
  ASSERT_TRUE(r);
  EXPECT_EQ((*r)["result"].dump(), R"({"startLine":1,"nested":[{"endColumn":2}]})");

  child.send(request(3, "test/throw"));
  r = child.next();
  ASSERT_TRUE(r);
  EXPECT_EQ((*r)["error"].dump(),
            R"({"code":-32603,"message":"Internal error","data":{"id":3,"method":"test/throw"}})");

  // A lower-case header name makes a frame without a length: a parse error, answered with id
  // null, and the next frame is read normally.
  const std::string parse_error = R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"Parse error"}})";
  std::string body = request(4, "test/echo", "lost");
  child.send_raw("content-length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
  child.send(request(5, "test/echo", "kept"));
  r = child.next();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->dump(), parse_error);
  r = child.next();
  ASSERT_TRUE(r);
  EXPECT_EQ((*r)["id"], 5);

  child.send(request(6, "test/notify", Json::object({{"x", 1}})));
  // Either order is accepted: the notification is told from the response by its "method" key.
  auto first = child.next(), second = child.next();
  ASSERT_TRUE(first && second);
  Json note = (*first).contains("method") ? *first : *second;
  EXPECT_EQ(note.dump(), R"({"jsonrpc":"2.0","method":"test/note","params":{"x":1}})");

  child.close_input();
  EXPECT_EQ(child.wait_exit(), 0);
  EXPECT_TRUE(child.at_end_of_output());
}

// Three messages go out but two answers come back, because a notification has no id to answer. The
// ids are gathered in a set so that the order of the answers does not matter.
TEST(StdioServer, StrayWritesToStandardOutputNeverReachTheStream) {
  Child child;
  child.send(R"({"jsonrpc":"2.0","method":"test/print"})");
  child.send(request(1, "test/print"));
  child.send(request(2, "test/echo", "after"));
  std::set<int> answered;
  for (int i = 0; i < 2; ++i) {
    auto r = child.next();  // fails on any byte that is not part of a frame
    ASSERT_TRUE(r);
    answered.insert((*r)["id"].get<int>());
  }
  EXPECT_EQ(answered, (std::set<int>{1, 2}));
  child.close_input();
  EXPECT_EQ(child.wait_exit(), 0);
  EXPECT_TRUE(child.at_end_of_output());
}

TEST(StdioServer, CancelledSlowRequestIsAnsweredOnceWithRequestCancelled) {
  Child child;
  child.send(request(10, "test/slow"));
  child.send(R"({"jsonrpc":"2.0","method":"$/cancelRequest","params":{"id":10}})");
  auto r = child.next();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->dump(),
            R"({"jsonrpc":"2.0","id":10,"error":{"code":-32800,"message":"The request {:id 10, :method \"test/slow\"} has been cancelled.","data":{"id":10,"method":"test/slow"}}})");
  // The handler wakes on the cancellation and returns "late" at once; that must not be sent.
  std::this_thread::sleep_for(100ms);
  // A second answer to request 10 would be read ahead of this one and fail the id check; the pause
  // gives it time to show up.
  child.send(request(11, "test/echo", "next"));
  r = child.next();
  ASSERT_TRUE(r);
  EXPECT_EQ((*r)["id"], 11);
  child.close_input();
  EXPECT_EQ(child.wait_exit(), 0);
  EXPECT_TRUE(child.at_end_of_output());
}

TEST(StdioServer, RefusesAFrameBeyondTheCapAndAnswersTheNextRequest) {
  Child child;
  // 314,572,800 bytes, sent as exactly 300 chunks of 1 MiB, so the request that follows starts
  // right where the declared body ends.
  constexpr std::size_t kBody = std::size_t{300} * 1024 * 1024;
  // Writing blocks whenever the pipe is full, so it runs on its own thread while the main one
  // reads the answers.
  std::thread sender([&] {
    child.send_raw("Content-Length: " + std::to_string(kBody) + "\r\n\r\n");
    std::string chunk(1 << 20, ' ');
    for (std::size_t sent = 0; sent < kBody; sent += chunk.size()) child.send_raw(chunk);
    child.send(request(1, "test/echo", "still here"));
  });
  auto refused = child.next(120s);
  auto r = child.next(120s);
  // Joined before the assertion, which returns from the test on failure; destroying a thread that
  // is still joinable would terminate the program.
  sender.join();
  ASSERT_TRUE(refused && r);
  EXPECT_EQ((*refused)["error"]["code"], -32700);
  EXPECT_EQ((*r)["id"], 1);
  EXPECT_EQ((*r)["result"], "still here");
  child.close_input();
  // Under a loaded machine the child (this whole test binary) can take a while to exit after
  // 300 MB went through it; what matters is that it exits cleanly.
  EXPECT_EQ(child.wait_exit(60s), 0);
}
