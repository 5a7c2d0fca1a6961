#pragma once

// The peer's side of the framed JSON-RPC stream, for tests that talk to a server over
// descriptors: frames written with the keys exactly as given, and a reader thread that keeps
// every message it receives, in order, with the keys exactly as they came on the wire.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace vx_test {

using Json = nlohmann::ordered_json;

// Writes one frame ("Content-Length", blank line, the compact body); false when the peer is gone.
bool write_frame(int fd, const Json& message);
// Writes `bytes` as they stand (frames of the test's own making, faults and all).
bool write_bytes(int fd, std::string_view bytes);

class FrameReader {
 public:
  // Reads frames from `fd` (owned from now on) until the stream ends.
  explicit FrameReader(int fd);
  ~FrameReader();
  FrameReader(const FrameReader&) = delete;
  FrameReader& operator=(const FrameReader&) = delete;

  // Every message so far, in arrival order.
  std::vector<Json> messages() const;
  // The first message at position `from` or later that `match` accepts, waiting at most
  // `timeout`; its position goes to `*at` when given.
  std::optional<Json> wait_for(const std::function<bool(const Json&)>& match, std::chrono::milliseconds timeout,
                               std::size_t from = 0, std::size_t* at = nullptr) const;
  // The answer to request `id`.
  std::optional<Json> response(const Json& id, std::chrono::milliseconds timeout) const;
  // Whether the stream has ended (waiting at most `timeout`).
  bool wait_closed(std::chrono::milliseconds timeout) const;
  // How many frames could not be parsed.
  std::size_t unreadable() const;

 private:
  void run();

  int fd_;
  int wake_[2] = {-1, -1};
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<Json> messages_;
  std::size_t unreadable_ = 0;
  bool closed_ = false;
  std::thread thread_;
};

}  // namespace vx_test
