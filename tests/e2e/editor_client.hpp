#pragma once

// A scripted editor for end-to-end tests of `vx-ide server`: starts the built binary with an
// isolated application folder and HOME, writes framed requests and notifications, records
// every message the server sends in arrival order (keys as they are on the wire) and waits
// for answers and notifications with a time-out.

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/rpc_frames.hpp"
#include "support/run_binary.hpp"

namespace vx_test {

inline constexpr std::chrono::milliseconds kEditorWait{15'000};

class EditorClient {
 public:
  struct Options {
    std::vector<std::string> args{"server", "2"};
    std::filesystem::path cwd;
    std::map<std::string, std::optional<std::string>> env;
  };

  EditorClient() : EditorClient(Options{}) {}
  explicit EditorClient(Options options);
  // Closes the input and waits for the server; kills it when it does not end in time.
  ~EditorClient();
  EditorClient(const EditorClient&) = delete;
  EditorClient& operator=(const EditorClient&) = delete;

  // Sends a request and waits for its answer (the whole response message).
  Json request(const std::string& method, const Json& params = Json::object(),
               std::chrono::milliseconds timeout = kEditorWait);
  void notify(const std::string& method, const Json& params = Json::object());
  // Sends a message exactly as given.
  void send(const Json& message);
  // Writes bytes to the server's input as they stand.
  void send_bytes(std::string_view bytes);
  // The answer to request `id` (sent with `send` or `send_bytes`).
  std::optional<Json> response(const Json& id, std::chrono::milliseconds timeout = kEditorWait) const {
    return reader_->response(id, timeout);
  }

  // The first notification `method` at position `from` or later that `match` accepts.
  std::optional<Json> wait_notification(const std::string& method,
                                        const std::function<bool(const Json& params)>& match = nullptr,
                                        std::chrono::milliseconds timeout = kEditorWait, std::size_t from = 0,
                                        std::size_t* at = nullptr);
  std::vector<Json> messages() const { return reader_->messages(); }
  std::size_t message_count() const { return reader_->messages().size(); }

  // Closes the server's standard input and waits for it to end: its exit code, or -1 when it
  // was killed by a signal or had to be killed after `timeout`.
  int close_and_wait(std::chrono::milliseconds timeout = kEditorWait);

  pid_t pid() const { return pid_; }
  // The server's descendant processes now (children, their children, ...).
  std::vector<pid_t> descendants() const;
  std::string stderr_text() const;
  const std::filesystem::path& home() const { return isolation_.home(); }

 private:
  VxIde isolation_;
  pid_t pid_ = -1;
  int in_ = -1;
  std::optional<int> exit_code_;
  std::unique_ptr<FrameReader> reader_;
  int err_ = -1;
  mutable std::mutex err_mutex_;
  std::string err_text_;
  std::atomic<bool> stop_err_{false};
  std::thread err_thread_;
  int last_id_ = 0;
};

// True while `pid` names a running process (a zombie counts as ended).
bool process_running(pid_t pid);

}  // namespace vx_test
