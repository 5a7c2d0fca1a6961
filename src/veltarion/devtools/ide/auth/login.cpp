#include "veltarion/devtools/ide/auth/login.hpp"

#include <spdlog/spdlog.h>

#include "veltarion/devtools/telemetry.hpp"

namespace veltarion::devtools::ide::auth::login {

namespace {

std::optional<std::string> auth_error_of(const ErrorWithData& e) {
  const auto& data = e.data();
  if (!data.is_object()) return std::nullopt;
  auto it = data.find(kAuthErrorKey);
  if (it == data.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

LoginFlowPtr start_flow(AuthSession& session) {
  try {
    return session.services().start_login(session.options().login_timeout_ms);
  } catch (const ErrorWithData& e) {
    if (auth_error_of(e) == std::optional<std::string>(kOauthUnsupported)) session.mark_oauth_unsupported();
    session.fail_start(exception_error(e));
    throw;
  }
}

void complete(AuthSession& session, const std::string& login_id, const LoginFlowPtr& flow) {
  RefreshOptions options;
  try {
    flow->finish();
  } catch (const std::exception& e) {
    AuthError error = exception_error(e);
    // Only the code: the failure's text may quote what the service or the browser sent.
    spdlog::info("IDE sign-in did not complete: {}", error.code);
    options.error = std::move(error);
  }
  session.end_login(login_id, options);
}

LoginRecord begin(AuthSession& session, const RefreshOptions& options) {
  LoginFlowPtr flow = start_flow(session);
  LoginRecord login{telemetry::gen_trace_id(), flow->authorize_url()};
  try {
    session.begin_login(login, flow, options);
  } catch (...) {
    // No wait will ever run for this login: end it here, listener included, so the port does
    // not stay bound for the life of the server.
    session.abandon_login();
    flow->cancel();
    throw;
  }
  session.run_background("vx-ide-login-" + login.login_id.substr(0, 8),
                         [&session, login_id = login.login_id, flow] { complete(session, login_id, flow); });
  return login;
}

}  // namespace

LoginRecord start(AuthSession& session, const StartOptions& options) {
  return session.locked([&] {
    if (auto pending = session.pending_login()) return *pending;
    return begin(session, RefreshOptions{std::nullopt, options.quiet});
  });
}

AuthStatus cancel(AuthSession& session, const std::string& login_id) {
  return session.locked([&] {
    LoginFlowPtr flow = session.pending_flow(login_id);
    if (!flow) return session.status();
    flow->cancel();
    auto status = session.end_login(login_id, RefreshOptions{error(kCancelled), true});
    return status ? *status : session.status();
  });
}

}  // namespace veltarion::devtools::ide::auth::login
