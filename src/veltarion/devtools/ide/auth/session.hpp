#pragma once

// The editor's sign-in session: one per editor server. It holds the editor's sign-in settings,
// the last published `AuthStatus`, what is known about browser sign-in on the service, the
// pending browser sign-in and the account pin a failed switch replaced. Every transition runs
// under the session's one re-entrant lock on the thread that triggered it (a request thread,
// the sign-in's background wait, the retry thread or the credential watch), and a status
// reaches the editor unsolicited only when it differs from the one published before, the
// caller did not ask for quiet, and the editor has opted in to the sign-in contract.
//
// The neighbours the session calls (status computation, environment layer, credential store,
// browser flow, settings pins) come in as `SessionServices`, so the transitions can be driven
// with stand-ins; `default_session_services()` wires the program's own.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "veltarion/devtools/auth/core.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/ide/auth/compute.hpp"
#include "veltarion/devtools/ide/auth/status.hpp"

namespace veltarion::devtools::ide::auth {

struct RefreshOptions {
  std::optional<AuthError> error;  // attached when the computed status has none of its own
  bool quiet = false;              // store without notifying: the caller answers the status
};

// A browser sign-in in progress, as the session drives it.
class LoginFlowHandle {
 public:
  virtual ~LoginFlowHandle() = default;
  virtual const std::string& authorize_url() const = 0;
  // Blocks until the callback, the time-out or `cancel`; stores the tokens on success. Fails
  // with "auth-error" in its data record for a time-out or a cancel. Stops the listener always.
  virtual void finish() = 0;
  // Makes a waiting `finish` fail with "auth/cancelled"; stops the listener when no wait runs.
  virtual void cancel() = 0;
};
using LoginFlowPtr = std::shared_ptr<LoginFlowHandle>;

struct SessionServices {
  // Re-points the process-wide `ide` layer at the service (null: environment, then cloud) and
  // the slot of its pinned account; returns the service now in force.
  std::function<AuthServer(const std::optional<std::string>& server_url)> apply_environment;
  // The status of a context with `error` attached when it has none of its own. Never fails on
  // a rejected or unreachable credential.
  std::function<AuthStatus(const StatusContext&, const std::optional<AuthError>& error)> current_status;
  // The token-bearing credential of the active source; none when signed out. Fails with
  // "auth-error" for a session that cannot be used.
  std::function<std::optional<devtools::auth::core::EffectiveAuth>(const StatusContext&)> active_auth;
  // Whether the service's token endpoint answers like an OAuth server; fails with
  // "auth/network" when it cannot be reached.
  std::function<bool()> probe_oauth;
  // Probes, binds the loopback listener and builds the authorize URL; never opens a browser.
  std::function<LoginFlowPtr(long timeout_ms)> start_login;
  // Revokes the editor client's session and deletes every local slot of that client.
  std::function<void()> logout;
  std::function<std::optional<std::string>(const std::string& server_url)> pinned_account;
  std::function<void(const std::string& server_url, const std::optional<std::string>& account_id)> pin_account;
};

SessionServices default_session_services();

class AuthSession;
using NotifyFn = std::function<void(const AuthStatus&)>;
// Starts the credential-change watch; returns its stop function.
using StartWatchFn = std::function<std::function<void()>(AuthSession&, long debounce_ms)>;

struct SessionOptions {
  long login_timeout_ms = 120000;
  long network_retry_ms = 60000;
  long credentials_debounce_ms = 300;
  bool watch_credentials = false;
  StartWatchFn start_credentials_watch;  // empty: watch the credentials folder
};

struct SessionConfig {
  std::optional<std::string> server_url;
  std::optional<std::string> access_token;
  friend bool operator==(const SessionConfig&, const SessionConfig&) = default;
};

struct PinRestore {
  std::string server_url;
  std::optional<std::string> account_id;
  friend bool operator==(const PinRestore&, const PinRestore&) = default;
};

// One complete state of the session; replaced as a whole.
struct SessionState {
  SessionConfig config;
  bool configured = false;
  std::optional<AuthServer> server;
  std::optional<bool> oauth_supported;
  std::optional<AuthStatus> status;  // as last published, decorations included
  std::optional<LoginRecord> login;
  LoginFlowPtr flow;  // set exactly when `login` is
  std::optional<AuthError> sign_in_error;
  std::optional<PinRestore> pin_restore;
};

// The codes that describe a past sign-in attempt and stay on signed-out statuses.
bool sign_in_error_code(const std::string& code);
StatusContext context(const SessionState& state);
AuthStatus with_sign_in_error(AuthStatus status, const SessionState& state);
AuthStatus with_pending_login(AuthStatus status, const SessionState& state);
bool network_error(const AuthStatus& status);
// The known OAuth support carried over to `server` while its URL stays the same.
std::optional<bool> oauth_supported_for(const AuthServer& server, const SessionState& previous);

// The failure of an operation that needs a credential while none is active.
ErrorWithData not_signed_in();

class AuthSession {
 public:
  AuthSession(NotifyFn notify, SessionOptions options = {}, SessionServices services = default_session_services());
  ~AuthSession();
  AuthSession(const AuthSession&) = delete;
  AuthSession& operator=(const AuthSession&) = delete;

  // Stops the credential watch and the retry thread and ends notifications; a second call
  // does nothing. A pending browser sign-in is not cancelled: its wait ends at the callback or
  // its time-out, and the session's destruction cancels it.
  void close();
  bool closed() const { return closed_.load(); }

  template <class Fn>
  auto locked(Fn&& fn) -> decltype(fn()) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return fn();
  }

  std::shared_ptr<const SessionState> state() const;
  bool configured() const { return state()->configured; }
  std::optional<AuthServer> server() const { return state()->server; }
  const SessionOptions& options() const { return options_; }
  const SessionServices& services() const { return services_; }

  // The last published status; the first call computes it, never notified.
  AuthStatus status();
  AuthStatus refresh(const RefreshOptions& options = {});

  // Configuration and credential access.
  AuthStatus configure(const SessionConfig& config);
  std::optional<AuthStatus> opt_in();
  AuthStatus recheck();
  devtools::auth::core::EffectiveAuth require_auth();
  std::optional<std::string> active_token();

  // Account switch and sign-out; both answer the status without notifying.
  AuthStatus switch_account(const std::string& account_id);
  AuthStatus logout();

  // Pending browser sign-in bookkeeping.
  AuthStatus begin_login(const LoginRecord& login, LoginFlowPtr flow, const RefreshOptions& options = {});
  std::optional<AuthStatus> end_login(const std::string& login_id, const RefreshOptions& options);
  AuthStatus fail_start(const AuthError& error);
  void abandon_login();
  std::optional<LoginRecord> pending_login() const { return state()->login; }
  LoginFlowPtr pending_flow(const std::string& login_id) const;

  // What is known about browser sign-in on the service.
  void mark_oauth_unsupported();
  void reprobe_oauth();

  // Runs a sign-in's background wait on a thread of its own; the session joins it when it ends.
  void run_background(std::string name, std::function<void()> task);

  void clear_sign_in_error();
  void ensure_environment();
  void reapply_environment();

 private:
  template <class Fn>
  void update(Fn&& fn);
  AuthStatus publish(const AuthStatus& next, bool quiet);
  void remember_sign_in_error(const AuthStatus& computed);
  AuthStatus settle_login(const RefreshOptions& options);
  void restore_pin();
  void ensure_credentials_watch();
  void schedule_retry();
  void retry();
  void join_background();

  struct Retry;

  NotifyFn notify_;
  SessionOptions options_;
  SessionServices services_;
  std::recursive_mutex lock_;
  mutable std::mutex cell_mutex_;
  std::shared_ptr<const SessionState> state_;
  std::atomic<bool> watch_started_{false};
  std::function<void()> stop_watch_;  // written under the session lock
  bool notify_closed_ = false;        // likewise
  std::atomic<bool> closed_{false};
  std::atomic<bool> retry_pending_{false};
  std::unique_ptr<Retry> retry_;
  struct Background {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  std::mutex background_mutex_;
  std::vector<Background> background_;
};

// The default watch: the credentials folder, `refresh` after each settled burst of slot changes
// once the editor has opted in.
std::function<void()> watch_credentials(AuthSession& session, long debounce_ms);

}  // namespace veltarion::devtools::ide::auth
