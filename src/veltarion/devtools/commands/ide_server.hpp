#pragma once

// `server`: vx-ide as the long-running back end of one editor extension. It speaks JSON-RPC
// over standard input and output, owns one workspace and one editor sign-in session,
// announces itself with "vx-ide/start" before it dispatches anything, and runs until its input
// ends; then it closes the sign-in session, stops the workspace and returns.

#include <chrono>
#include <cstddef>
#include <future>
#include <memory>
#include <optional>
#include <thread>

#include <nlohmann/json.hpp>

#include "rpcwire/stream_server.hpp"
#include "veltarion/cli/command_table.hpp"
#include "veltarion/devtools/ide/server/runtime.hpp"

namespace veltarion::devtools::commands::ide_server {

using Json = nlohmann::ordered_json;

inline constexpr long kCredentialsDebounceMs = 300;
// Workers beyond this many only cost memory and thread start-up.
inline constexpr std::size_t kMaxWorkers = 256;
inline constexpr const char* kStartMethod = "vx-ide/start";
// How long the shutdown lets editor messages already handed off run before the workspace stops.
inline constexpr std::chrono::milliseconds kNotificationDrain{5'000};

struct ServerOptions {
  // Requested workspace workers: a whole number or its decimal text.
  std::optional<Json> threads;
  // Whether the sign-in session follows changes of the credential folder (on when absent).
  std::optional<bool> watch_credentials;
  // Descriptors to serve instead of standard input and output; owned by the server.
  int in = -1;
  int out = -1;
  // How the workspace is started; the program's own workspace when empty.
  ide::server::WorkspaceStarter start_workspace;
  // A wait before each endpoint log entry is forwarded; tests use it to make the forwarder late.
  std::chrono::milliseconds log_forward_delay{0};
};

// Writes the endpoint's own log entries (unexpected methods, unreadable frames) to the
// program's log on a thread of its own. Destroying it closes the channel, forwards what is
// still in it and joins the thread, so no entry is written once the logging registry is gone.
class LogForwarder {
 public:
  LogForwarder(std::shared_ptr<rpcwire::LogChannel> channel, std::chrono::milliseconds delay);
  ~LogForwarder();
  LogForwarder(const LogForwarder&) = delete;
  LogForwarder& operator=(const LogForwarder&) = delete;

 private:
  std::shared_ptr<rpcwire::LogChannel> channel_;
  std::thread thread_;
};

struct RunningServer {
  // Declared before the server so that it is destroyed after it: the endpoint's last entries
  // are forwarded before the owner goes on.
  std::unique_ptr<LogForwarder> log_forwarder;
  std::unique_ptr<rpcwire::StreamServer> server;
  // Ready once the endpoint has shut down and the runtime has been stopped.
  std::shared_future<void> join;
};

// Builds and starts everything; returns as soon as the endpoint dispatches.
RunningServer run_server(ServerOptions options);

// {"sha", "version", "capabilities"}: the payload of "vx-ide/start".
Json version_metadata();

// The requested workers when the value is a whole number above 0 (capped at kMaxWorkers),
// else the processors available to the process.
std::size_t worker_count(const std::optional<Json>& threads);

struct AuthStart {
  std::shared_ptr<ide::auth::AuthSession> auth;
};
// Creates the sign-in session that publishes its status through the endpoint.
AuthStart start_auth(rpcwire::Endpoint& server, const ServerOptions& options);

// Closes the sign-in session, then stops the workspace.
void stop_runtime(const ide::server::ServerRuntime& runtime);

// The options of a command line: `threads` and `watch-credentials`.
ServerOptions options_from(const Json& opts);

void cmd(const cli::ParseResult& result);
cli::DispatchEntry dispatch_table_entry();

}  // namespace veltarion::devtools::commands::ide_server
