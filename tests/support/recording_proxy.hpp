#pragma once

// A stand-in HTTP proxy on 127.0.0.1 that records the request line of every request it gets.
// Plain requests (absolute-form, "GET http://host/path HTTP/1.1") are answered 200 with the
// body "proxied"; tunnels ("CONNECT host:443") are refused with 403.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vx_test {

class RecordingProxy {
 public:
  // With `challenge`, a plain request without Proxy-Authorization gets 407 and a Basic challenge.
  explicit RecordingProxy(bool challenge = false);
  ~RecordingProxy();
  RecordingProxy(const RecordingProxy&) = delete;
  RecordingProxy& operator=(const RecordingProxy&) = delete;

  int port() const { return port_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::vector<std::string> request_lines() const;
  // Request lines and headers of every request, as received.
  std::vector<std::string> requests() const;

 private:
  void serve();
  bool challenge_ = false;
  int listen_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

}  // namespace vx_test
