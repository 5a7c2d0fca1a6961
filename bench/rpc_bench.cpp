// Round trips through the JSON-RPC endpoint over pipes: a client writes framed requests, the
// endpoint reads, dispatches to an echo handler on its executor and writes the answers.

#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "rpcwire/stream_server.hpp"

namespace {

using rpcwire::Json;

class Client {
 public:
  Client() {
    int to_server[2], from_server[2];
    if (::pipe2(to_server, O_CLOEXEC) != 0 || ::pipe2(from_server, O_CLOEXEC) != 0)
      throw std::runtime_error("pipe");
    auto table = std::make_shared<rpcwire::HandlerTable>();
    table->on_request("bench/echo", [](const rpcwire::RequestContext&, const Json& p) { return p; });
    rpcwire::StreamServerOptions options;
    options.in = to_server[0];
    options.out = from_server[1];
    options.server.handlers = table;
    server_ = rpcwire::server(std::move(options));
    server_->endpoint().start({});
    out_ = to_server[1];
    in_ = from_server[0];
  }
  ~Client() {
    ::close(out_);
    server_.reset();
    ::close(in_);
  }

  void send(const std::string& frame) {
    std::string_view rest = frame;
    while (!rest.empty()) {
      ssize_t n = ::write(out_, rest.data(), rest.size());
      if (n <= 0) throw std::runtime_error("write");
      rest.remove_prefix(static_cast<std::size_t>(n));
    }
  }

  // Reads one frame and returns its body length.
  std::size_t receive() {
    for (;;) {
      auto end = buffer_.find("\r\n\r\n");
      if (end != std::string::npos) {
        std::size_t length = std::stoul(buffer_.substr(16, end - 16));
        if (buffer_.size() >= end + 4 + length) {
          buffer_.erase(0, end + 4 + length);
          return length;
        }
      }
      char chunk[65536];
      ssize_t n = ::read(in_, chunk, sizeof chunk);
      if (n <= 0) throw std::runtime_error("read");
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }

 private:
  std::unique_ptr<rpcwire::StreamServer> server_;
  int out_ = -1, in_ = -1;
  std::string buffer_;
};

std::string request_frame(int id, std::size_t payload) {
  Json body = {{"jsonrpc", "2.0"}, {"id", id}, {"method", "bench/echo"},
               {"params", {{"filePath", "/src/Main.java"}, {"fileContent", std::string(payload, 'x')}}}};
  std::string text = body.dump();
  return "Content-Length: " + std::to_string(text.size()) + "\r\n\r\n" + text;
}

// One request at a time: the latency of a full round trip.
void BM_RoundTrip(benchmark::State& state) {
  Client client;
  std::string frame = request_frame(1, static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    client.send(frame);
    benchmark::DoNotOptimize(client.receive());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(frame.size()));
}
BENCHMARK(BM_RoundTrip)->Arg(64)->Arg(64 * 1024)->UseRealTime();

// A burst of requests in flight: throughput when the editor sends many at once.
void BM_Pipelined(benchmark::State& state) {
  Client client;
  const int burst = static_cast<int>(state.range(0));
  std::string frames;
  for (int i = 0; i < burst; ++i) frames += request_frame(i, 64);
  for (auto _ : state) {
    client.send(frames);
    for (int i = 0; i < burst; ++i) benchmark::DoNotOptimize(client.receive());
  }
  state.SetItemsProcessed(state.iterations() * burst);
}
BENCHMARK(BM_Pipelined)->Arg(100)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
