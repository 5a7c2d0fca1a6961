// The loopback callback listener, the browser opener and the browser sign-in flow.

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <stdexcept>
#include <thread>

#include "veltarion/devtools/auth/oauth2_authorize.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/util/log.hpp"
#include "veltarion/util/os.hpp"
#include "veltarion/util/processes.hpp"

namespace veltarion::devtools::auth {

namespace oauth2 = features::client::oauth2;
using nlohmann::ordered_json;

// The browser's one request is answered by a small listener of its own: an HTTP server library
// initialised its TLS stack from a constructor at every start of the program (a sixth of a
// `version`), for a loopback page that never speaks TLS.
struct CallbackServer::Impl {
  int listen_fd = -1;
  std::array<int, 2> wake{-1, -1};  // a byte written to wake[1] ends the accept loop
  std::thread thread;
  std::function<PageResponse(const std::string& target)> handler;
  std::shared_ptr<OneShot<PageResponse>> response;
  std::once_flag stopped;

  // Stops and joins the listener, once, however the last handle goes.
  void stop() {
    std::call_once(stopped, [&] {
      // A browser request still waiting gets the fixed answer at once instead of holding the stop.
      if (response) response->set(cli_timeout_resp());
      if (wake[1] >= 0) {
        const char byte = 0;
        [[maybe_unused]] const auto n = ::write(wake[1], &byte, 1);
      }
      if (thread.joinable()) thread.join();
      for (int fd : {listen_fd, wake[0], wake[1]}) {
        if (fd >= 0) ::close(fd);
      }
      listen_fd = wake[0] = wake[1] = -1;
    });
  }
  ~Impl() { stop(); }
};

namespace {

constexpr const char* kCallbackPath = "/callback";
// How long the browser opener may take before the sign-in goes on without waiting for it.
constexpr std::chrono::milliseconds kOpenerWait{5000};
// A browser sends its request at once; a connection that stays silent this long is dropped.
constexpr int kReadTimeoutMs = 10000;
constexpr std::size_t kMaxHeadBytes = 64 * 1024;
constexpr std::size_t kMaxBodyBytes = 1024 * 1024;

std::shared_ptr<CallbackServer::Impl> try_bind_port(int port) {
  if (port < 0 || port > 65535) throw std::invalid_argument("Port out of range: " + std::to_string(port));
  auto impl = std::make_shared<CallbackServer::Impl>();
  impl->listen_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (impl->listen_fd < 0) return nullptr;
  // Plain address reuse only, never SO_REUSEPORT: a second listener on a port already in use
  // would defeat the port search.
  int yes = 1;
  ::setsockopt(impl->listen_fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  if (::bind(impl->listen_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(impl->listen_fd, 16) != 0)
    return nullptr;
  if (::pipe2(impl->wake.data(), O_CLOEXEC) != 0) return nullptr;
  return impl;
}

std::optional<std::pair<int, std::shared_ptr<CallbackServer::Impl>>> first_available_port(int preferred, int attempts) {
  for (int port = preferred; port < preferred + attempts; ++port) {
    if (auto impl = try_bind_port(port)) return std::make_pair(port, std::move(impl));
  }
  return std::nullopt;
}

// Reads up to `limit` more bytes into `buffer` until `done` holds; false on silence, close or error.
template <typename Done>
bool read_until(int fd, std::string& buffer, std::size_t limit, Done done) {
  char chunk[4096];
  while (!done()) {
    if (buffer.size() >= limit) return false;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, kReadTimeoutMs) <= 0) return false;
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    buffer.append(chunk, static_cast<std::size_t>(n));
  }
  return true;
}

std::string reason_phrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 408: return "Request Timeout";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

std::string response_text(const PageResponse& page, bool with_body) {
  std::string content_type = "text/html; charset=utf-8";
  std::string headers;
  for (const auto& [name, value] : page.headers) {
    if (strcasecmp(name.c_str(), "Content-Type") == 0) {
      content_type = value;
    } else if (strcasecmp(name.c_str(), "Content-Length") != 0 && strcasecmp(name.c_str(), "Connection") != 0) {
      headers += name + ": " + value + "\r\n";
    }
  }
  std::string out = "HTTP/1.1 " + std::to_string(page.status) + " " + reason_phrase(page.status) + "\r\n" + headers +
                    "Content-Type: " + content_type + "\r\nContent-Length: " + std::to_string(page.body.size()) +
                    "\r\nConnection: close\r\n\r\n";
  if (with_body) out += page.body;
  return out;
}

std::optional<std::size_t> content_length(std::string_view head) {
  std::size_t at = head.find("\r\n");
  while (at != std::string_view::npos && at + 2 < head.size()) {
    const std::size_t next = head.find("\r\n", at + 2);
    const std::string_view line = head.substr(at + 2, next == std::string_view::npos ? head.npos : next - at - 2);
    constexpr std::string_view kName = "content-length:";
    if (line.size() > kName.size() && strncasecmp(line.data(), kName.data(), kName.size()) == 0) {
      try {
        return std::stoull(std::string(line.substr(kName.size())));
      } catch (const std::exception&) {
        return std::nullopt;
      }
    }
    at = next;
  }
  return 0;
}

// One request on one connection: the callback path under any method a form or script may use,
// 404 for anything else; the connection closes after the answer.
void serve_connection(int fd, const CallbackServer::Impl& impl) {
  std::string buffer;
  if (!read_until(fd, buffer, kMaxHeadBytes, [&] { return buffer.find("\r\n\r\n") != std::string::npos; })) return;
  const std::size_t head_end = buffer.find("\r\n\r\n") + 4;
  const std::string_view head(buffer.data(), head_end);
  const std::size_t sp1 = head.find(' ');
  const std::size_t sp2 = sp1 == head.npos ? head.npos : head.find(' ', sp1 + 1);
  PageResponse page{400, {}, "Bad Request"};
  bool with_body = true;
  if (sp2 != head.npos) {
    const std::string method(head.substr(0, sp1));
    const std::string target(head.substr(sp1 + 1, sp2 - sp1 - 1));
    const auto length = content_length(head);
    // The body is read (and dropped) so that closing does not reset the answer away.
    if (!length || *length > kMaxBodyBytes ||
        !read_until(fd, buffer, head_end + *length, [&] { return buffer.size() >= head_end + *length; }))
      return;
    static const std::array<std::string_view, 7> kMethods{"GET", "HEAD", "POST", "PUT", "PATCH", "DELETE", "OPTIONS"};
    const bool known = std::find(kMethods.begin(), kMethods.end(), method) != kMethods.end();
    with_body = method != "HEAD";
    if (known && target.substr(0, target.find('?')) == kCallbackPath) {
      page = impl.handler(target);
    } else {
      page = {404, {}, "Not Found"};
    }
  }
  const std::string out = response_text(page, with_body);
  std::size_t sent = 0;
  while (sent < out.size()) {
    const ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
  ::shutdown(fd, SHUT_WR);
}

void accept_loop(const CallbackServer::Impl& impl) {
  for (;;) {
    std::array<pollfd, 2> fds{pollfd{impl.listen_fd, POLLIN, 0}, pollfd{impl.wake[0], POLLIN, 0}};
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents != 0) return;
    if (fds[0].revents == 0) continue;
    const int conn = ::accept4(impl.listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (conn < 0) continue;
    try {
      serve_connection(conn, impl);
    } catch (const std::exception& e) {
      spdlog::debug("Callback request failed: {}", util::log::mask_secrets_in_log(std::string(e.what())));
    }
    ::close(conn);
  }
}

CallbackServer configured_callback_server(std::shared_ptr<CallbackServer::Impl> impl,
                                          std::shared_ptr<OneShot<PageResponse>> response, int port) {
  auto request = std::make_shared<OneShot<CallbackSignal>>();
  impl->response = response;
  impl->handler = [request, response](const std::string& target) {
    CallbackRequest cb;
    try {
      cb.query_params = util::url_to_parts(target).query_params;
    } catch (const std::exception&) {
      cb.query_params = std::nullopt;
    }
    request->set(std::move(cb));
    const auto page = response->wait_for(kCallbackPageTimeout);
    return page ? *page : cli_timeout_resp();
  };
  // The socket already listens: a browser request before the loop runs waits in the backlog,
  // and a stop before it leaves its byte in the pipe for the loop's first look.
  CallbackServer::Impl* raw = impl.get();
  impl->thread = std::thread([raw] { accept_loop(*raw); });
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

void stop_callback_server(const CallbackServer& server) {
  const auto& impl = server.impl();
  if (impl) impl->stop();
}

std::vector<std::string> browser_open_command(const std::string& url) {
  if (util::os::is_windows()) return {"cmd", "/c", "start \"\" \"" + url + "\""};
  std::string name = util::os::os_name().value_or("");
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  if (name.find("mac") != std::string::npos) return {"open", url};
  return {"xdg-open", url};
}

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
  CallbackServer server = start_callback_server(preferred_port, response);
  try {
    SimpleClient bound = client.with_port(server.port());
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
    stop_callback_server(server);
    throw;
  }
}

namespace {

OAuthTokens finalize_authorization(const LoginFlow& flow) {
  const auto signal = flow.server_ctx.request()->wait_for(std::chrono::milliseconds(flow.timeout_ms));
  if (!signal) auth_failure("Login timed out after 2 minutes. Please try again.", "auth/timeout");
  if (std::holds_alternative<Cancelled>(*signal)) auth_failure("Login was cancelled.", "auth/cancelled");
  const auto& params = std::get<CallbackRequest>(*signal).query_params;
  const util::ParamMap empty;
  const util::ParamMap& q = params ? *params : empty;
  const auto code = oauth2::param_text(q, "code");
  const auto state = oauth2::param_text(q, "state");
  if (q.find("error")) {
    throw_at_user("Authorization failed: " + strip_control_chars(oauth2::param_text(q, "error").value_or("")));
  }
  if (!code) throw_at_user("Authorization failed: no authorization code received");
  if (state != std::optional<std::string>(flow.state)) {
    throw_at_user("Security error: state parameter mismatch. Please try again.");
  }
  return exchange_code(flow.client, *code, flow.code_verifier);
}

void publish(const LoginFlow& flow, const PageResult& result) {
  flow.response_p->set(callback_response(flow.return_to, result));
}

struct StopOnExit {
  const LoginFlow& flow;
  ~StopOnExit() { stop_callback_server(flow.server_ctx); }
};

}  // namespace

OAuthTokens await_authorization(const LoginFlow& flow) {
  StopOnExit stop{flow};
  try {
    OAuthTokens tokens = finalize_authorization(flow);
    publish(flow, {true, std::nullopt});
    return tokens;
  } catch (const ErrorWithData& e) {
    const std::string message = e.what();
    publish(flow, {false, message.empty() ? std::nullopt : std::optional<std::string>(message)});
    throw;
  } catch (const std::exception&) {
    publish(flow, {false, page_copy(flow.return_to).unexpected});
    throw;
  }
}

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
    stop_callback_server(flow.server_ctx);
    throw;
  }
  return await_authorization(flow);
}

}  // namespace veltarion::devtools::auth
