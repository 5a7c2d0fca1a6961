// The program's own neighbours of the sign-in session. The environment layer is kept to its
// smallest form here until its own module takes over: the service comes from the setting,
// VX_ONPREM_URL or the cloud profile, and a setting re-points the on-premise variables.

#include "veltarion/devtools/auth/sessions.hpp"
#include "veltarion/devtools/auth/slot_store.hpp"
#include "veltarion/devtools/config.hpp"
#include "veltarion/devtools/ide/auth/compute.hpp"
#include "veltarion/devtools/ide/auth/credentials.hpp"
#include "veltarion/devtools/ide/auth/session.hpp"
#include "veltarion/devtools/ide/auth/settings.hpp"
#include "veltarion/devtools/service_config.hpp"

namespace veltarion::devtools::ide::auth {

namespace a = devtools::auth;

namespace {

std::optional<std::string> normalized_url(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  auto begin = text->find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return std::nullopt;
  std::string out = text->substr(begin, text->find_last_not_of(" \t\r\n") - begin + 1);
  while (!out.empty() && out.back() == '/') out.pop_back();
  return out.empty() ? std::nullopt : std::optional<std::string>(out);
}

AuthServer apply_environment(const std::optional<std::string>& setting_url) {
  AuthServer server;
  if (auto url = normalized_url(setting_url)) {
    server = AuthServer{*url, true, "setting", ""};
    config::set_env_overrides(config::kIdeLayer, config::OverrideMap{{"VX_ONPREM_URL", *url},
                                                                     {"VX_ONPREM_API_URL", std::nullopt},
                                                                     {"VX_PROJECT_URL", std::nullopt}});
  } else {
    config::set_env_overrides(config::kIdeLayer, std::nullopt);
    if (auto env = normalized_url(config::getenv("VX_ONPREM_URL"))) {
      server = AuthServer{*env, true, "env", ""};
    } else {
      auto cloud = a::core::config_base_url(config::veltarion_cloud());
      server = AuthServer{normalized_url(cloud).value_or(""), false, "default", ""};
    }
  }
  server.pat_url = server.url + (server.onprem == std::optional<bool>(true) ? "/configuration/user/token" : "/users/me/pat");
  return server;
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
    // Without a wait nobody else would stop the listener.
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
  s.current_status = [](const StatusContext& context, const std::optional<AuthError>& error) {
    return current_status(context, error);
  };
  s.active_auth = [](const StatusContext& context) { return active_auth(context.setting_token, ide_client()); };
  s.probe_oauth = [] { return a::probe_oauth_support(ide_client()); };
  s.start_login = [](long timeout_ms) -> LoginFlowPtr {
    a::LoginOptions options;
    options.timeout_ms = static_cast<int>(timeout_ms);
    options.return_to = a::ReturnTo::ide;
    return std::make_shared<DefaultFlow>(a::sessions::start_login(ide_client(), 19876, options));
  };
  s.logout = [] { a::sessions::logout(config::config(), ide_client(), a::slot_services()); };
  s.pinned_account = [](const std::string& url) { return pinned_account(load_settings(), url); };
  s.pin_account = [](const std::string& url, const std::optional<std::string>& account) { pin_account(url, account); };
  return s;
}

}  // namespace veltarion::devtools::ide::auth
