/*
 * Binds a caller's server to a free port, then serves from a background thread between
 * construction and destruction.
 */
#pragma once

// A fake service on 127.0.0.1 that runs until the test ends.

#include <chrono>
#include <thread>

namespace vx_test {

template <typename Server>
class Running {
 public:
  explicit Running(Server& server) : server_(server) {
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~Running() {
    // Makes the listen call return; without it join would block forever.
    server_.stop();
    thread_.join();
  }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;
  int port() const { return port_; }

 private:
  // Held by reference, so the server must outlive this object.
  Server& server_;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace vx_test
