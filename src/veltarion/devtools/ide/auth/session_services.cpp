// The program's own neighbours of the sign-in session. The status computation, the environment
// layer and the account pins are kept to their smallest form here until their own modules take
// over: the service comes from the setting, VX_ONPREM_URL or the cloud profile; the status from
// the setting token, the environment token and the editor client's OAuth slot.

#include <algorithm>

#include "veltarion/devtools/auth/sessions.hpp"
#include "veltarion/devtools/auth/slot_store.hpp"
#include "veltarion/devtools/config.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/ide/auth/session.hpp"
#include "veltarion/devtools/service_config.hpp"

namespace veltarion::devtools::ide::auth {

namespace a = devtools::auth;

namespace {

constexpr const char* kIdeClientAlias = "ide";

std::optional<std::string> trimmed(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  auto begin = text->find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return std::nullopt;
  std::string out = text->substr(begin, text->find_last_not_of(" \t\r\n") - begin + 1);
  while (!out.empty() && out.back() == '/') out.pop_back();
  return out.empty() ? std::nullopt : std::optional<std::string>(out);
}

a::SimpleClient ide_client() { return a::resolve_client_opt(std::string(kIdeClientAlias), config::config()); }

AuthServer apply_environment(const std::optional<std::string>& setting_url) {
  AuthServer server;
  if (auto url = trimmed(setting_url)) {
    server = AuthServer{*url, true, "setting", ""};
    config::set_env_overrides(config::kIdeLayer, config::OverrideMap{{"VX_ONPREM_URL", *url},
                                                                     {"VX_ONPREM_API_URL", std::nullopt},
                                                                     {"VX_PROJECT_URL", std::nullopt}});
  } else {
    config::set_env_overrides(config::kIdeLayer, std::nullopt);
    if (auto env = trimmed(config::getenv("VX_ONPREM_URL"))) {
      server = AuthServer{*env, true, "env", ""};
    } else {
      auto cloud = a::core::config_base_url(config::veltarion_cloud());
      server = AuthServer{trimmed(cloud).value_or(""), false, "default", ""};
    }
  }
  server.pat_url = server.url + (server.onprem == std::optional<bool>(true) ? "/configuration/user/token" : "/users/me/pat");
  return server;
}

std::optional<std::string> env_token() { return trimmed(config::config().access_token); }

std::optional<a::core::EffectiveAuth> bearer(const std::string& source, const std::string& token) {
  a::core::EffectiveAuth auth;
  auth.source = source;
  auth.status = a::core::kSignedIn;
  auth.access_token = token;
  auth.auth_header = "Bearer " + token;
  return auth;
}

std::optional<a::core::EffectiveAuth> active_auth(const StatusContext& context) {
  if (auto token = env_token()) return bearer(kSourceEnvToken, *token);
  if (auto token = trimmed(context.setting_token)) return bearer(kSourceSettingToken, *token);
  const auto cfg = config::config();
  const auto client = ide_client();
  const auto services = a::slot_services();
  if (a::core::oauth_status(cfg, client, services).status != a::core::kSignedIn) return std::nullopt;
  try {
    return a::core::oauth_effective_auth(cfg, client, services);
  } catch (const ErrorWithData& e) {
    // The slot is gone exactly when the service rejected the refresh.
    const bool revoked = a::core::oauth_status(cfg, client, services).status != a::core::kSignedIn;
    throw ErrorWithData("OAuth session unusable",
                        util::Json{{kAuthErrorKey, revoked ? kSessionRevoked : kNetwork}});
  }
}

AuthStatus current_status(const StatusContext& context, const std::optional<AuthError>& error) {
  AuthStatus fields = empty_status();
  fields.server = context.server;
  fields.oauth_supported = context.oauth_supported;
  fields.env_token_present = env_token().has_value();
  AuthStatus status;
  try {
    auto auth = active_auth(context);
    if (auth) {
      fields.credential_source = auth->source;
      if (auth->source == kSourceOauth && auth->expires_at) fields.expires_at = *auth->expires_at * 1000;
      if (auth->source == kSourceOauth) fields.oauth_supported = true;
      status = signed_in(fields);
    } else {
      if (context.oauth_supported == std::optional<bool>(false)) fields.error = auth::error(kOauthUnsupported);
      status = signed_out(fields);
    }
  } catch (const std::exception& e) {
    fields.error = exception_error(e);
    status = signed_out(fields);
  }
  if (error && !status.error) status = with_error(std::move(status), error);
  return status;
}

// A flow of the editor's client whose wait runs on the session's background thread.
class DefaultFlow final : public LoginFlowHandle {
 public:
  explicit DefaultFlow(a::LoginFlow flow) : flow_(std::move(flow)) {}
  const std::string& authorize_url() const override { return flow_.authorize_url; }
  void finish() override {
    {
      std::lock_guard hold(mutex_);
      waiting_ = true;
    }
    a::sessions::finish_login(config::config(), flow_, a::slot_services());
  }
  void cancel() override {
    a::sessions::cancel_login(flow_);
    std::lock_guard hold(mutex_);
    if (!waiting_) a::stop_callback_server(flow_.server_ctx);
  }

 private:
  a::LoginFlow flow_;
  std::mutex mutex_;
  bool waiting_ = false;
};

}  // namespace

SessionServices default_session_services() {
  SessionServices s;
  s.apply_environment = apply_environment;
  s.current_status = current_status;
  s.active_auth = active_auth;
  s.probe_oauth = [] { return a::probe_oauth_support(ide_client()); };
  s.start_login = [](long timeout_ms) -> LoginFlowPtr {
    a::LoginOptions options;
    options.timeout_ms = static_cast<int>(timeout_ms);
    options.return_to = a::ReturnTo::ide;
    return std::make_shared<DefaultFlow>(a::sessions::start_login(ide_client(), 19876, options));
  };
  s.logout = [] { a::sessions::logout(config::config(), ide_client(), a::slot_services()); };
  s.pinned_account = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
  s.pin_account = [](const std::string&, const std::optional<std::string>&) {};
  return s;
}

}  // namespace veltarion::devtools::ide::auth
