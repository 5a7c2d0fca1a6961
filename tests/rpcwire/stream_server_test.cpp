// The endpoint over descriptors, in this process: whatever a faulty frame does to the byte
// stream, it costs at most itself (and what a wrong length takes), and every request after it
// is answered.

#include "rpcwire/stream_server.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "support/rpc_frames.hpp"

namespace {

using namespace rpcwire;
using namespace std::chrono_literals;

// Runs a server inside the test process over two pipes. Tests write raw bytes, faulty or not, into
// one and collect the answers through reader, which is attached to the other before the server
// starts.
class PipedServer {
 public:
  PipedServer() {
    int to_server[2], from_server[2];
    if (::pipe2(to_server, O_CLOEXEC) != 0 || ::pipe2(from_server, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    auto table = std::make_shared<HandlerTable>();
    table->on_request("test/echo", [](const RequestContext&, const Json& params) { return params; });
    StreamServerOptions options;
    options.in = to_server[0];
    options.out = from_server[1];
    options.server.handlers = table;
    reader = std::make_unique<vx_test::FrameReader>(from_server[0]);
    server_ = rpcwire::server(std::move(options));
    // The result is not waited for, since the test goes on to feed the server while it runs.
    server_->endpoint().start({});
    to_server_ = to_server[1];
  }
  // Closing the write end gives the server the end of its input before it is destroyed. The
  // reader, declared ahead of server_, is destroyed after it.
  ~PipedServer() {
    ::close(to_server_);
    server_.reset();
  }

  // Goes on after partial writes, which the 200 KB case can meet because it may exceed what the
  // pipe holds.
  void send_raw(std::string_view bytes) {
    while (!bytes.empty()) {
      ssize_t n = ::write(to_server_, bytes.data(), bytes.size());
      if (n <= 0) throw std::runtime_error("write");
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }

  std::unique_ptr<vx_test::FrameReader> reader;

 private:
  std::unique_ptr<StreamServer> server_;
  int to_server_ = -1;
};

// The params carry the id, so an answer can be matched to its request: id 3 sends "p3" and expects
// it back. For id 1 the body is 59 bytes and the whole frame 81.
std::string request_frame(int id) {
  const std::string body = R"({"jsonrpc":"2.0","id":)" + std::to_string(id) + R"(,"method":"test/echo","params":"p)" +
                           std::to_string(id) + R"("})";
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace

TEST(StreamServer, AFaultyFrameCostsAtMostItselfAndEveryRequestAfterIt) {
  using namespace std::string_literals;
  struct Case {
    const char* name;
    std::string frame;
  };
  // The s suffix on the NUL cases keeps the bytes after the NUL, where a plain literal would be
  // cut short. In the case with length 150, the count covers the 2 bytes of {}, the 81 of request
  // 1 and 67 of request 2, yet both requests must still be answered.
  const Case cases[] = {
      // Each of these once silenced the server or lost the frames after it.
      {"blank after the length", "Content-Length: 2 \r\n\r\n{}"},
      {"a length that is no number", "Content-Length: abc\r\n\r\n{}"},
      {"a body with no blank line before it", "Content-Length: 2\r\n{}"},
      {"a length too small", "Content-Length: 1\r\n\r\n{}"},
      {"two lengths, the later too small", "Content-Length: 2\r\nContent-Length: 1\r\n\r\n{}"},
      {"two lengths, the later too large", "Content-Length: 2\r\nContent-Length: 3\r\n\r\n{}"},
      {"a length beyond every integer", "Content-Length: 99999999999999999999\r\n\r\n{}"},
      {"a NUL after the length", "Content-Length: 2\0\r\n\r\n{}"s},
      {"a NUL in the header name", "Content-\0Length: 2\r\n\r\n{}"s},
      {"a length that takes in the next frames", "Content-Length: 150\r\n\r\n{}"},
      {"a pretty-printed body without a length", "Content-Length: x\r\n\r\n{\n  \"a\": 1\n}"},
      // These already cost only themselves.
      {"a negative length", "Content-Length: -2\r\n\r\n{}"},
      {"a length with a plus sign", "Content-Length: +2\r\n\r\n{}"},
      {"no length", "Content-Type: application/json\r\n\r\n{}"},
      {"a lower-case header name", "content-length: 2\r\n\r\n{}"},
      {"line feeds alone", "Content-Length: 2\n\n{}"},
      {"an empty body", "Content-Length: 0\r\n\r\n"},
      {"a body that is no JSON", "Content-Length: 5\r\n\r\nhello"},
      {"a 200 KB header", "X-Big: " + std::string(200 * 1024, 'x') + "\r\nContent-Length: 2\r\n\r\n{}"},
  };
  // A new server per case keeps one faulty frame from influencing the next. The five requests are
  // written before an answer is read, so they queue up directly behind the faulty bytes.
  for (const auto& c : cases) {
    PipedServer endpoint;
    endpoint.send_raw(c.frame);
    for (int id = 1; id <= 5; ++id) endpoint.send_raw(request_frame(id));
    for (int id = 1; id <= 5; ++id) {
      auto answer = endpoint.reader->response(id, 10s);
      // Stops the whole test at the first missing answer, naming the case, while a wrong result
      // below is recorded and the loop continues.
      ASSERT_TRUE(answer) << c.name << ": request " << id << " is not answered";
      EXPECT_EQ((*answer)["result"], "p" + std::to_string(id)) << c.name;
    }
  }
}
