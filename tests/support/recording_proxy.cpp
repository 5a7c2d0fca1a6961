/*
 * Answers HTTP requests on a loopback port from one background thread, which takes connections one
 * at a time, reads each up to the blank line that ends its headers, stores that text and sends a
 * fixed reply. The constructor listens before it starts the thread, so a client can connect as
 * soon as the object exists. The stored texts are shared with the test's thread under mutex_. The
 * destructor sets stop_ and joins before it closes the socket the loop polls.
 */
#include "support/recording_proxy.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace vx_test {

RecordingProxy::RecordingProxy(bool challenge) : challenge_(challenge) {
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port; getsockname then reads back which one it chose.
  addr.sin_port = 0;
  if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_fd_, 16) != 0) {
    throw std::runtime_error("RecordingProxy: cannot listen");
  }
  socklen_t len = sizeof addr;
  ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  thread_ = std::thread([this] { serve(); });
}

RecordingProxy::~RecordingProxy() {
  stop_ = true;
  thread_.join();
  ::close(listen_fd_);
}

std::vector<std::string> RecordingProxy::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<std::string> RecordingProxy::request_lines() const {
  std::vector<std::string> lines;
  for (const auto& r : requests()) lines.push_back(r.substr(0, r.find("\r\n")));
  return lines;
}

void RecordingProxy::serve() {
  while (!stop_) {
    pollfd p{listen_fd_, POLLIN, 0};
    // The 50 ms limit bounds how long an idle loop takes to notice stop_, and so how long the
    // destructor waits.
    if (::poll(&p, 1, 50) <= 0) continue;
    const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::string data;
    char buf[4096];
    while (data.find("\r\n\r\n") == std::string::npos) {
      pollfd c{fd, POLLIN, 0};
      if (::poll(&c, 1, 2000) <= 0) break;
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n <= 0) break;
      data.append(buf, static_cast<std::size_t>(n));
    }
    {
      std::lock_guard lock(mutex_);
      // Stored before the reply goes out, so a client that has its answer already finds its
      // request in the list. Without a blank line, find gives npos and whatever arrived is kept
      // whole.
      requests_.push_back(data.substr(0, data.find("\r\n\r\n")));
    }
    const bool tunnel = data.rfind("CONNECT ", 0) == 0;
    const bool authorized = data.find("\r\nProxy-Authorization: ") != std::string::npos;
    if (challenge_ && !tunnel && !authorized) {
      const std::string ask =
          "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"test\"\r\n"
          "Content-Length: 0\r\nConnection: close\r\n\r\n";
      [[maybe_unused]] auto sent = ::write(fd, ask.data(), ask.size());
      ::shutdown(fd, SHUT_WR);
      ::close(fd);
      continue;
    }
    const std::string reply = tunnel ? "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"
                                     : "HTTP/1.1 200 OK\r\nContent-Length: 7\r\nConnection: close\r\n\r\nproxied";
    [[maybe_unused]] auto written = ::write(fd, reply.data(), reply.size());
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
  }
}

}  // namespace vx_test
