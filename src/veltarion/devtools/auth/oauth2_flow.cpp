// The loopback callback listener, the browser opener and the browser sign-in flow.

#include <strings.h>

#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>

#include "veltarion/devtools/auth/loopback_listener.hpp"
#include "veltarion/devtools/auth/oauth2_authorize.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/util/log.hpp"
#include "veltarion/util/os.hpp"
#include "veltarion/util/processes.hpp"

namespace veltarion::devtools::auth {

namespace oauth2 = features::client::oauth2;
using nlohmann::ordered_json;

// State of one listener, shared by the copies of its CallbackServer. The destructor body runs
// before the members are destroyed, so the thread is joined while the server it uses still exists.
struct CallbackServer::Impl {
  std::unique_ptr<LoopbackListener> server = new_loopback_listener();
  std::thread thread;
  std::shared_ptr<OneShot<PageResponse>> response;
  std::once_flag stopped;

  // Stops and joins the listener, once, however the last handle goes.
  void stop() {
    std::call_once(stopped, [&] {
      // A browser request still waiting gets the fixed answer at once instead of holding the stop.
      if (response) response->set(cli_timeout_resp());
      // This makes the accept loop return; the join after it would otherwise wait for a loop that
      // goes on.
      server->stop();
      // No thread exists when the port could not be bound, and then there is nothing to join.
      if (thread.joinable()) thread.join();
    });
  }
  ~Impl() { stop(); }
};

namespace {

constexpr const char* kBindAddress = "127.0.0.1";
constexpr const char* kCallbackPath = "/callback";
// How long the browser opener may take before the sign-in goes on without waiting for it.
constexpr std::chrono::milliseconds kOpenerWait{5000};

// Null means that the port could not be bound and the next may be tried; a number outside 0 to
// 65535 is an exception and ends the search.
std::shared_ptr<CallbackServer::Impl> try_bind_port(int port) {
  if (port < 0 || port > 65535) throw std::invalid_argument("Port out of range: " + std::to_string(port));
  auto impl = std::make_shared<CallbackServer::Impl>();
  if (!impl->server->bind(kBindAddress, port)) return nullptr;
  return impl;
}

// With preferred 8000 and 50 attempts this tries 8000 to 8049 in order. The listener returned is
// already bound, so no other process can take the port between the search and its use.
std::optional<std::pair<int, std::shared_ptr<CallbackServer::Impl>>> first_available_port(int preferred, int attempts) {
  for (int port = preferred; port < preferred + attempts; ++port) {
    if (auto impl = try_bind_port(port)) return std::make_pair(port, std::move(impl));
  }
  return std::nullopt;
}

// The listener takes the content type apart from the other headers, so it is picked out here,
// whatever the case of its name, and defaults to HTML.
LoopbackAnswer answer_of(const PageResponse& page) {
  LoopbackAnswer answer;
  answer.status = page.status;
  answer.content_type = "text/html; charset=utf-8";
  for (const auto& [name, value] : page.headers) {
    if (strcasecmp(name.c_str(), "Content-Type") == 0) {
      answer.content_type = value;
    } else {
      answer.headers.emplace_back(name, value);
    }
  }
  answer.body = page.body;
  return answer;
}

CallbackServer configured_callback_server(std::shared_ptr<CallbackServer::Impl> impl,
                                          std::shared_ptr<OneShot<PageResponse>> response, int port) {
  auto request = std::make_shared<OneShot<CallbackSignal>>();
  impl->response = response;
  // The handler holds its own shares of both one-shots, so they last as long as the listener may
  // call it.
  impl->server->answer(kCallbackPath, [request, response](const std::string& target) {
    CallbackRequest cb;
    try {
      cb.query_params = util::url_to_parts(target).query_params;
    } catch (const std::exception&) {
      // A target that cannot be parsed still counts as a callback. The waiting sign-in then fails
      // at once for want of a code instead of running into its time-out.
      cb.query_params = std::nullopt;
    }
    // The request must be published before the wait, since the sign-in produces the page only
    // after it has seen the request. Just the first request is kept; a later one, such as a
    // reload, gets the page already set.
    request->set(std::move(cb));
    const auto page = response->wait_for(kCallbackPageTimeout);
    return answer_of(page ? *page : cli_timeout_resp());
  });
  // The thread gets a plain pointer, not a share of the Impl: a share would keep the Impl alive
  // from its own thread, and the destructor that stops the loop would not run.
  LoopbackListener* server = impl->server.get();
  // Set when the accept loop returns, so that the wait below also ends if the loop fails before it
  // is seen running.
  auto ended = std::make_shared<std::atomic<bool>>(false);
  impl->thread = std::thread([server, ended] {
    server->listen_after_bind();
    *ended = true;
  });
  // A stop that came before the accept loop runs would be lost, so the loop runs before anyone
  // can stop it. The socket already listens: a browser request meanwhile waits in the backlog.
  while (!server->is_running() && !*ended) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return CallbackServer(std::move(impl), port, std::move(request));
}

[[noreturn]] void auth_failure(const std::string& message, const char* code) {
  throw_at_user(message, ordered_json{{"auth-error", code}});
}

}  // namespace

CallbackServer start_callback_server(int preferred_port, std::shared_ptr<OneShot<PageResponse>> response) {
  auto found = first_available_port(preferred_port, kPortAttempts);
  if (!found) {
    throw ErrorWithData("Could not bind to any port in range " + std::to_string(preferred_port) + "-" +
                            std::to_string(preferred_port + kPortAttempts - 1) +
                            ". Try specifying a different port with --port.",
                        ordered_json{{"preferred-port", preferred_port},
                                     {"attempts", kPortAttempts},
                                     {"auth-error", "auth/port-unavailable"}});
  }
  return configured_callback_server(std::move(found->second), std::move(response), found->first);
}

// May be called repeatedly and from several places, as the Impl stops only once. A later call
// returns after the first has finished.
void stop_callback_server(const CallbackServer& server) {
  const auto& impl = server.impl();
  if (impl) impl->stop();
}

std::vector<std::string> browser_open_command(const std::string& url) {
  if (util::os::is_windows()) return {"cmd", "/c", "start \"\" \"" + url + "\""};
  std::string name = util::os::os_name().value_or("");
  // Lower case lets "Mac OS X" match "mac". An unknown system name falls through to xdg-open.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  if (name.find("mac") != std::string::npos) return {"open", url};
  return {"xdg-open", url};
}

// True means that the opener was started, not that a page appeared: neither its exit code nor a
// wait that runs out changes the result.
bool open_login_url(const std::string& url) {
  try {
    util::processes::ShOptions options;
    options.in = util::processes::Pipe{};
    options.out = util::processes::Discard{};
    options.err = util::processes::Discard{};
    const auto child = util::processes::Child::start(options, browser_open_command(url));
    // Openers normally hand the URL over and end at once; one that lingers is left to end on its
    // own and is reaped in the background.
    child.wait_for_exit(kOpenerWait);
    return true;
  } catch (const std::exception& e) {
    spdlog::debug("Could not open browser: {}", util::log::mask_secrets_in_log(std::string(e.what())));
    return false;
  }
}

LoginFlow start_authorization(const SimpleClient& client, int preferred_port, const LoginOptions& options) {
  auto response = std::make_shared<OneShot<PageResponse>>();
  // The listener comes first because the port it obtained, which may differ from the preferred
  // one, has to be in the client before the authorize URL is built.
  CallbackServer server = start_callback_server(preferred_port, response);
  try {
    SimpleClient bound = client.with_port(server.port());
    // The state comes back in the callback and is compared there; the verifier stays in the flow
    // until the code exchange.
    std::string state = oauth2::rand32();
    std::string verifier = oauth2::rand32();
    std::string url = oauth2::provider_authorize_url(bound, util::ParamMap{}, {state, verifier, std::nullopt});
    if (bound.account_id) {
      util::ParamMap extra;
      extra.set("account_id", std::to_string(*bound.account_id));
      url = util::add_params(url, extra);
    }
    const int port = server.port();
    return LoginFlow{std::move(server), std::move(response), std::move(url),
                     options.return_to.value_or(ReturnTo::terminal), std::move(bound), std::move(state), port,
                     std::move(verifier), options.timeout_ms.value_or(kDefaultLoginTimeoutMs)};
  } catch (...) {
    // The listener is already running here, so a failure while building the URL must stop it
    // before the error goes on.
    stop_callback_server(server);
    throw;
  }
}

namespace {

// Waits for the callback or a cancellation, then checks in a fixed order: provider error, missing
// code, state. The code is sent to the token endpoint only after all three.
OAuthTokens finalize_authorization(const LoginFlow& flow) {
  const auto signal = flow.server_ctx.request()->wait_for(std::chrono::milliseconds(flow.timeout_ms));
  if (!signal) auth_failure("Login timed out after 2 minutes. Please try again.", "auth/timeout");
  if (std::holds_alternative<Cancelled>(*signal)) auth_failure("Login was cancelled.", "auth/cancelled");
  const auto& params = std::get<CallbackRequest>(*signal).query_params;
  const util::ParamMap empty;
  const util::ParamMap& q = params ? *params : empty;
  const auto code = oauth2::param_text(q, "code");
  const auto state = oauth2::param_text(q, "state");
  // Tested before the code, because a refused sign-in normally carries an error and no code, and
  // the provider's reason says more than the missing code.
  if (q.find("error")) {
    throw_at_user("Authorization failed: " + strip_control_chars(oauth2::param_text(q, "error").value_or("")));
  }
  if (!code) throw_at_user("Authorization failed: no authorization code received");
  // An absent state differs from the stored one as well, so a callback without it is refused too.
  if (state != std::optional<std::string>(flow.state)) {
    throw_at_user("Security error: state parameter mismatch. Please try again.");
  }
  return exchange_code(flow.client, *code, flow.code_verifier);
}

void publish(const LoginFlow& flow, const PageResult& result) {
  flow.response_p->set(callback_response(flow.return_to, result));
}

// Runs after the result has been published, on success and on failure alike. In the other order
// the stop would put the fixed time-out page in first, and the real result would be ignored.
struct StopOnExit {
  const LoginFlow& flow;
  ~StopOnExit() { stop_callback_server(flow.server_ctx); }
};

}  // namespace

// Publishes one result for the browser and returns the tokens or rethrows the error. The flow's
// listener is stopped on return, so a flow can be awaited once.
OAuthTokens await_authorization(const LoginFlow& flow) {
  StopOnExit stop{flow};
  try {
    OAuthTokens tokens = finalize_authorization(flow);
    publish(flow, {true, std::nullopt});
    return tokens;
  } catch (const ErrorWithData& e) {
    const std::string message = e.what();
    // Without a message the page falls back to its general error text.
    publish(flow, {false, message.empty() ? std::nullopt : std::optional<std::string>(message)});
    throw;
  } catch (const std::exception&) {
    // The browser gets a fixed text for other exceptions; their own message goes to the caller
    // alone.
    publish(flow, {false, page_copy(flow.return_to).unexpected});
    throw;
  }
}

// Wakes the waiting sign-in, which then throws "auth/cancelled". It has no effect once a callback
// has arrived, as the first signal stays.
void cancel_authorization(const LoginFlow& flow) { flow.server_ctx.request()->set(Cancelled{}); }

OAuthTokens run_authorization_code_flow(const SimpleClient& client, int preferred_port, bool no_browser,
                                        const std::function<void(const std::string&)>& print) {
  LoginFlow flow = start_authorization(client, preferred_port);
  try {
    print("Open " + flow.authorize_url + " to approve access.");
    if (!no_browser && !open_login_url(flow.authorize_url)) {
      print("Could not open a browser automatically; use the URL above.");
    }
    print("Waiting for authorization...");
  } catch (...) {
    // Covers a print callback that throws. From await_authorization on, that function stops the
    // listener itself.
    stop_callback_server(flow.server_ctx);
    throw;
  }
  return await_authorization(flow);
}

}  // namespace veltarion::devtools::auth
