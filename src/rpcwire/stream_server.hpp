#pragma once

// Endpoints over byte streams: `server` joins an input and an output descriptor to a
// channel server through the framing layer; `stdio_server` does so on the process's
// standard input and output. Only the writer thread may reach the real standard output:
// `stdio_server` moves it to a private descriptor and points descriptor 1 at /dev/null, so
// a stray print from any thread (or a child that inherits it) cannot corrupt the stream.

#include <memory>

#include "rpcwire/framing.hpp"
#include "rpcwire/server.hpp"

namespace rpcwire {

struct StreamServerOptions {
  int in = -1;   // owned from now on; stdio_server: standard input when absent
  int out = -1;  // owned from now on; stdio_server: the private duplicate of standard output
  ReadOptions read;
  // Passed to the channel server; its input and output channels are replaced.
  ChanServerOptions server;
};

class StreamServer {
 public:
  StreamServer(int in, int out, StreamServerOptions options);
  // Stops the endpoint, then the writer (after what is queued) and the reader.
  ~StreamServer();
  StreamServer(const StreamServer&) = delete;
  StreamServer& operator=(const StreamServer&) = delete;

  ChanServer& endpoint() { return *server_; }
  const std::shared_ptr<ChanServer>& endpoint_ptr() const { return server_; }

 private:
  std::unique_ptr<FramedInput> input_;
  std::unique_ptr<FramedOutput> output_;
  std::shared_ptr<ChanServer> server_;
};

// Built, not started; the reader and writer threads already run.
std::unique_ptr<StreamServer> server(StreamServerOptions options);
std::unique_ptr<StreamServer> stdio_server(StreamServerOptions options = {});

}  // namespace rpcwire
