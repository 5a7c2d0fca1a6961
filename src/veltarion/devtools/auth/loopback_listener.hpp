#pragma once

// The loopback HTTP listener that receives the browser's sign-in callback. Its server library
// (and the TLS stack that library starts in its static initialiser) lives in a module of its own,
// opened at the first sign-in, so the other commands neither map nor initialise it.
//
// Both sides are built together by one compiler against one C++ library, so the interface is a
// plain abstract class; the module needs nothing of the programs beyond what is passed to it.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace veltarion::devtools::auth {

struct LoopbackAnswer {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;  // Content-Type apart, below
  std::string content_type;
  std::string body;
};

class LoopbackListener {
 public:
  // Runs on the listener's thread for each request to the path, given the request's target.
  using Handler = std::function<LoopbackAnswer(const std::string& target)>;

  virtual ~LoopbackListener() = default;
  // Binds host:port with plain address reuse (a port already in use is refused, not shared), one
  // request per connection and one handling thread. False when the port cannot be bound.
  virtual bool bind(const std::string& host, int port) = 0;
  // Answers every request method at `path`.
  virtual void answer(const std::string& path, Handler handler) = 0;
  // Accepts requests until stop(); the bind must have succeeded.
  virtual bool listen_after_bind() = 0;
  virtual bool is_running() const = 0;
  virtual void stop() = 0;
};

inline constexpr const char* kLoopbackModule = "vx-loopback.so";
inline constexpr const char* kLoopbackFactory = "vx_new_loopback_listener";
using LoopbackFactory = LoopbackListener* (*)();

// A new listener from the module (opened once). Throws std::runtime_error when the module
// cannot be loaded.
std::unique_ptr<LoopbackListener> new_loopback_listener();

}  // namespace veltarion::devtools::auth
