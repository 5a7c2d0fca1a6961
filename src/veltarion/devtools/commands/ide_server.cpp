#include "veltarion/devtools/commands/ide_server.hpp"

#include <unistd.h>

#include <charconv>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "veltarion/cli/logging.hpp"
#include "veltarion/devtools/config.hpp"
#include "veltarion/devtools/ide/auth/handlers.hpp"
#include "veltarion/devtools/ide/auth/session.hpp"
#include "veltarion/devtools/ide/server/executor.hpp"
#include "veltarion/devtools/ide/server/method_table.hpp"
#include "veltarion/devtools/version_info.hpp"
#include "veltarion/util/workers.hpp"

namespace veltarion::devtools::commands::ide_server {

using ide::server::ServerRuntime;
using ide::server::ServerRuntimePtr;

namespace {

const char* const kLogModule = "veltarion.devtools.commands.ide-server";

// Written once when start-up has built the runtime, read by the close callback.
class RuntimeHolder {
 public:
  void set(ServerRuntimePtr runtime) {
    std::lock_guard lock(mutex_);
    runtime_ = std::move(runtime);
  }
  ServerRuntimePtr get() const {
    std::lock_guard lock(mutex_);
    return runtime_;
  }

 private:
  mutable std::mutex mutex_;
  ServerRuntimePtr runtime_;
};

std::size_t available_processors() {
  const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
  if (n > 0) return static_cast<std::size_t>(n);
  const unsigned hw = std::thread::hardware_concurrency();
  return hw > 0 ? hw : 1;
}

// An optional sign and decimal digits, the whole text, within the signed 64-bit range.
std::optional<long long> whole_decimal(const std::string& text) {
  std::string_view digits = text;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  const std::string signed_text = (negative ? "-" : "") + std::string(digits);
  long long value = 0;
  const auto [end, ec] = std::from_chars(signed_text.data(), signed_text.data() + signed_text.size(), value);
  if (ec != std::errc() || end != signed_text.data() + signed_text.size()) return std::nullopt;
  return value;
}

}  // namespace

LogForwarder::LogForwarder(std::shared_ptr<rpcwire::LogChannel> channel, std::chrono::milliseconds delay)
    : channel_(std::move(channel)) {
  thread_ = std::thread([channel = channel_, delay] {
    rpcwire::detail::set_thread_name("vx-ide-rpc-log");
    while (auto entry = channel->take()) {
      if (delay.count() > 0) std::this_thread::sleep_for(delay);
      // Looked up per entry (they are rare), so that a logger reset meanwhile is not missed.
      auto log = cli::module_logger("rpcwire.server");
      std::string text = entry->text;
      if (entry->extra) text += " " + entry->extra->dump(-1, ' ', false, Json::error_handler_t::replace);
      if (entry->error) {
        try {
          std::rethrow_exception(entry->error);
        } catch (const std::exception& e) {
          text += ": " + std::string(e.what());
        } catch (...) {
        }
      }
      if (entry->level == "error") log->error("{}", text);
      else log->warn("{}", text);
    }
  });
}

LogForwarder::~LogForwarder() {
  // The endpoint closes the channel when it shuts down; closing it here as well means an
  // endpoint still running (or never shut down) cannot keep the owner waiting.
  channel_->close();
  thread_.join();
}

std::size_t worker_count(const std::optional<Json>& threads) {
  std::optional<long long> requested;
  if (threads && !threads->is_null()) {
    if (threads->is_number_integer()) requested = whole_decimal(threads->dump());
    else if (threads->is_string()) requested = whole_decimal(threads->get<std::string>());
  }
  if (!requested || *requested <= 0) return available_processors();
  return std::min<std::size_t>(static_cast<std::size_t>(*requested), kMaxWorkers);
}

Json version_metadata() {
  return Json::object({{"sha", build_info().sha}, {"version", running_version()}, {"capabilities", {"auth-v1"}}});
}

AuthStart start_auth(rpcwire::Endpoint& server, const ServerOptions& options) {
  ide::auth::SessionOptions session;
  session.watch_credentials = options.watch_credentials.value_or(true);
  session.credentials_debounce_ms = kCredentialsDebounceMs;
  if (auto retry = config::getenv("VX_IDE_AUTH_RETRY_MS")) {
    // A shorter retry after a network failure, for tests and slow links alike.
    if (auto ms = whole_decimal(*retry); ms && *ms > 0) session.network_retry_ms = static_cast<long>(*ms);
  }
  auto notify = ide::auth::handlers::notifier(
      [&server](std::string_view method, const Json& params) { server.send_notification(method, params); });
  return AuthStart{std::make_shared<ide::auth::AuthSession>(std::move(notify), std::move(session))};
}

void stop_runtime(const ServerRuntime& runtime) {
  // Closing the sign-in session comes first, so nothing it starts lands in a stopped
  // workspace. Watch messages already handed off finish before the workspace stops.
  if (runtime.auth) runtime.auth->close();
  if (runtime.notifications && !runtime.notifications->wait_idle(kNotificationDrain))
    cli::module_logger(kLogModule)->warn("stopping the workspace while editor messages are still handled");
  if (runtime.workspace) runtime.workspace->stop();
}

RunningServer run_server(ServerOptions options) {
  // The server lives on between the editor's requests: what it frees goes back to the system
  // while it waits.
  util::workers::start_returning_free_memory_in_background();
  auto holder = std::make_shared<RuntimeHolder>();
  rpcwire::StreamServerOptions stream;
  stream.in = options.in;
  stream.out = options.out;
  stream.read.max_content_length = config::max_message_bytes();
  stream.server.handlers = ide::server::method_table();
  stream.server.request_executor = ide::server::request_executor();
  stream.server.on_close = [holder] {
    if (auto runtime = holder->get()) stop_runtime(*runtime);
  };
  std::unique_ptr<rpcwire::StreamServer> server =
      options.in >= 0 && options.out >= 0 ? rpcwire::server(std::move(stream)) : rpcwire::stdio_server(std::move(stream));
  rpcwire::ChanServer& endpoint = server->endpoint();

  const auto& starter = options.start_workspace ? options.start_workspace
                                                : ide::server::WorkspaceStarter(ide::server::start_workspace);
  auto workspace = starter(server->endpoint_ptr(), worker_count(options.threads));
  AuthStart auth = start_auth(endpoint, options);
  auto runtime = std::make_shared<ServerRuntime>(ServerRuntime{&endpoint, std::move(workspace), std::move(auth.auth)});
  holder->set(runtime);

  endpoint.send_notification(kStartMethod, version_metadata());
  auto join = endpoint.start(std::any(ServerRuntimePtr(runtime)));
  auto forwarder = std::make_unique<LogForwarder>(endpoint.log_channel(), options.log_forward_delay);
  cli::module_logger(kLogModule)->debug("editor server started");
  // What start-up touched of the program and its libraries stays in the page cache; the server
  // keeps resident only what it uses from here on, as its analysis processes do.
  util::workers::release_mapped_file_pages();
  return RunningServer{std::move(forwarder), std::move(server), std::move(join)};
}

ServerOptions options_from(const Json& opts) {
  ServerOptions options;
  if (auto it = opts.find("threads"); it != opts.end()) options.threads = *it;
  if (auto it = opts.find("watch-credentials"); it != opts.end() && it->is_boolean())
    options.watch_credentials = it->get<bool>();
  return options;
}

void cmd(const cli::ParseResult& result) {
  RunningServer running = run_server(options_from(result.opts));
  running.join.wait();
  // Lets the writer put out what is queued before the process ends.
  running.server.reset();
}

cli::DispatchEntry dispatch_table_entry() {
  cli::DispatchEntry e;
  e.cmds = {"server"};
  e.fn = cmd;
  e.args_to_opts = {"threads"};
  e.internal_docs = cli::InternalDocs{"Run as a json-rpc server", cli::OptionSpec{}, std::vector<std::string>{"server"}};
  return e;
}

}  // namespace veltarion::devtools::commands::ide_server
