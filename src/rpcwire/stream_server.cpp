/*
 * Joins a pair of descriptors to a channel server through a framed reader and writer.
 * `stdio_server` fills in absent descriptors and hands over to `server`, which checks them and
 * builds the object; the constructor then puts the framing channels into the options before the
 * endpoint is created from them.
 */
#include "rpcwire/stream_server.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <system_error>

namespace rpcwire {

StreamServer::StreamServer(int in, int out, StreamServerOptions options)
    : input_(std::make_unique<FramedInput>(in, options.read)),
      output_(std::make_unique<FramedOutput>(out)) {
  options.server.input_ch = input_->channel();
  options.server.output_ch = output_->channel();
  server_ = ChanServer::create(std::move(options.server));
}

StreamServer::~StreamServer() {
  // The endpoint may still put messages on the output channel while it winds down, so it goes
  // before the writer. This drops one reference only: a copy taken from `endpoint_ptr()` keeps the
  // endpoint alive past this point.
  server_.reset();
  output_.reset();
  input_.reset();
}

std::unique_ptr<StreamServer> server(StreamServerOptions options) {
  if (options.in < 0 || options.out < 0)
    throw std::invalid_argument("a stream server needs an input and an output descriptor");
  int in = options.in, out = options.out;
  return std::make_unique<StreamServer>(in, out, std::move(options));
}

namespace {

// Moves standard output to a private descriptor and points descriptor 1 at /dev/null.
int take_standard_output() {
  // Text still buffered here would otherwise be flushed to /dev/null after the switch and lost.
  std::cout.flush();
  std::fflush(stdout);
  // The duplicate gets the lowest free number from 3 up, so it never lands on a standard
  // descriptor, and an exec closes it.
  int private_out = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  if (private_out < 0) throw std::system_error(errno, std::generic_category(), "dup stdout");
  int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null_fd < 0 || ::dup2(null_fd, STDOUT_FILENO) < 0) {
    // Saved first, because the `close` calls below may overwrite errno.
    int err = errno;
    if (null_fd >= 0) ::close(null_fd);
    ::close(private_out);
    throw std::system_error(err, std::generic_category(), "redirect stdout");
  }
  ::close(null_fd);
  return private_out;
}

}  // namespace

std::unique_ptr<StreamServer> stdio_server(StreamServerOptions options) {
  if (options.in < 0) options.in = STDIN_FILENO;
  if (options.out < 0) options.out = take_standard_output();
  return server(std::move(options));
}

}  // namespace rpcwire
