#pragma once

// Browser sign-in by the authorization-code grant with PKCE and a loopback redirect, and every
// call to the service's OAuth endpoints: code exchange, refresh, revocation and the probe for
// OAuth support. Also the result pages the loopback listener shows the browser.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "veltarion/devtools/auth/clients.hpp"
#include "veltarion/features/client/oauth2.hpp"

namespace veltarion::devtools::auth {

// A value set at most once, awaited with a time-out from any thread.
template <class T>
class OneShot {
 public:
  // False when a value was already set (the first one stays).
  bool set(T value) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (value_) return false;
      value_ = std::move(value);
    }
    cv_.notify_all();
    return true;
  }
  std::optional<T> wait_for(std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    cv_.wait_for(lock, timeout, [&] { return value_.has_value(); });
    return value_;
  }
  std::optional<T> peek() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return value_;
  }

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable cv_;
  std::optional<T> value_;
};

// --- token endpoint calls ---

struct OAuthTokens {
  std::string access_token;
  std::optional<std::string> refresh_token;
  std::optional<std::int64_t> refresh_expires_at;  // epoch milliseconds
  std::optional<double> expires_in;                // seconds
  std::optional<std::vector<std::string>> scopes;
  bool operator==(const OAuthTokens&) const = default;
};

inline constexpr const char* kNetworkRemedy = "Check network, VPN, or VX_ONPREM_URL environment variable.";
inline constexpr long kTokenRequestTimeoutMs = 15000;

const std::set<std::string>& secret_form_params();
const std::set<std::string>& secret_response_keys();

// The top-level entries whose name is in `names` and whose value is present, as "<redacted>".
nlohmann::ordered_json sanitize_map(const std::set<std::string>& names, const nlohmann::ordered_json& record);
std::optional<nlohmann::ordered_json> parse_json_body(const std::string& body);
std::optional<OAuthTokens> success_tokens(const std::optional<nlohmann::ordered_json>& answer);

// Posts the form and returns the parsed JSON answer (absent without one); the status is not
// judged. An unreachable service is a user-facing error with `auth-error` "auth/network".
std::optional<nlohmann::ordered_json> oauth_post(const std::string& url,
                                                 const features::client::oauth2::FormParams& params);

OAuthTokens exchange_code(const features::client::oauth2::OAuth2Provider& client, const std::string& code,
                          const std::optional<std::string>& code_verifier);

using RefreshErrorHandler = std::function<std::optional<OAuthTokens>(const std::optional<nlohmann::ordered_json>&)>;
std::optional<OAuthTokens> refresh(const features::client::oauth2::OAuth2Provider& client,
                                   const RefreshErrorHandler& handle_error, const std::string& refresh_token);

// Never fails: a failure is logged at debug level.
void revoke_token(const features::client::oauth2::OAuth2Provider& client, const std::string& token);

// False when the token route redirects or is missing (an older on-premise server).
bool probe_oauth_support(const features::client::oauth2::OAuth2Provider& client);

// --- result pages ---

enum class ReturnTo { terminal, ide };

struct PageCopy {
  std::string return_text;
  std::string success;
  std::string error;
  std::string unexpected;
};

struct PageInput {
  std::string status_label;
  std::string title;
  std::string message;
  std::string eyebrow;
  std::string accent_color;
  std::string accent_background;
};

struct PageResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  bool operator==(const PageResponse&) const = default;
};

std::string html_escape(const std::optional<std::string>& text);
std::string status_badge_css(const std::string& accent_background, const std::string& accent_color);
std::string page_head(const std::string& accent_background, const std::string& accent_color);
std::string page_body(const std::string& eyebrow, const std::string& title, const std::string& message,
                      const std::string& status_label);
std::string render_page(const PageInput& input);
const PageCopy& page_copy(ReturnTo target);
std::string success_page(const PageCopy& copy);
std::string error_page(const PageCopy& copy);
std::string failure_page(const PageCopy& copy, const std::optional<std::string>& message);
std::string failure_html(const std::optional<std::string>& message);
const std::string& success_html();
const std::string& error_html();
const PageResponse& cli_timeout_resp();

// --- loopback callback listener and browser ---

inline constexpr int kPortAttempts = 50;
inline constexpr std::chrono::milliseconds kCallbackPageTimeout{15000};
inline constexpr int kDefaultLoginTimeoutMs = 120000;

struct CallbackRequest {
  std::optional<util::ParamMap> query_params;
};
struct Cancelled {};
using CallbackSignal = std::variant<CallbackRequest, Cancelled>;

class CallbackServer {
 public:
  struct Impl;
  CallbackServer(std::shared_ptr<Impl> impl, int port, std::shared_ptr<OneShot<CallbackSignal>> request)
      : impl_(std::move(impl)), port_(port), request_(std::move(request)) {}
  int port() const { return port_; }
  const std::shared_ptr<OneShot<CallbackSignal>>& request() const { return request_; }
  const std::shared_ptr<Impl>& impl() const { return impl_; }

 private:
  std::shared_ptr<Impl> impl_;
  int port_;
  std::shared_ptr<OneShot<CallbackSignal>> request_;
};

// Binds 127.0.0.1 on the first free port of 50 from `preferred_port` and serves "/callback".
// No free port: an error with `auth-error` "auth/port-unavailable".
CallbackServer start_callback_server(int preferred_port, std::shared_ptr<OneShot<PageResponse>> response);
void stop_callback_server(const CallbackServer& server);

// The argument vector that opens a URL in the default browser here.
std::vector<std::string> browser_open_command(const std::string& url);
// Runs the opener (never through a shell); false when it cannot run.
bool open_login_url(const std::string& url);

// --- browser sign-in flow ---

struct LoginOptions {
  std::optional<int> timeout_ms;
  std::optional<ReturnTo> return_to;
};

struct LoginFlow {
  CallbackServer server_ctx;
  std::shared_ptr<OneShot<PageResponse>> response_p;
  std::string authorize_url;
  ReturnTo return_to = ReturnTo::terminal;
  SimpleClient client;
  std::string state;
  int port = 0;
  std::string code_verifier;
  int timeout_ms = kDefaultLoginTimeoutMs;
};

struct PageResult {
  bool success = false;
  std::optional<std::string> message;
};

PageResponse callback_response(ReturnTo return_to, const std::optional<PageResult>& result);

LoginFlow start_authorization(const SimpleClient& client, int preferred_port, const LoginOptions& options = {});
OAuthTokens await_authorization(const LoginFlow& flow);
void cancel_authorization(const LoginFlow& flow);
OAuthTokens run_authorization_code_flow(const SimpleClient& client, int preferred_port, bool no_browser,
                                        const std::function<void(const std::string&)>& print);

// Text from outside (a provider's error) with control characters removed, for a terminal or
// JSON output.
std::string strip_control_chars(const std::string& text);

}  // namespace veltarion::devtools::auth
