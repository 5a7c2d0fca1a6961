// The program's own neighbours of the sign-in session.

#include "veltarion/devtools/auth/sessions.hpp"
#include "veltarion/devtools/auth/slot_store.hpp"
#include "veltarion/devtools/config.hpp"
#include "veltarion/devtools/ide/auth/compute.hpp"
#include "veltarion/devtools/ide/auth/credentials.hpp"
#include "veltarion/devtools/ide/auth/services.hpp"
#include "veltarion/devtools/ide/auth/session.hpp"
#include "veltarion/devtools/ide/auth/settings.hpp"
#include "veltarion/devtools/service_config.hpp"

namespace veltarion::devtools::ide::auth {

namespace a = devtools::auth;

namespace {

// A flow of the editor's client whose wait runs on the session's background thread.
class DefaultFlow final : public LoginFlowHandle {
 public:
  // Takes the started flow over by move; finish() and cancel() then both work on this one flow_,
  // possibly from different threads.
  explicit DefaultFlow(a::LoginFlow flow) : flow_(std::move(flow)) {}
  const std::string& authorize_url() const override { return flow_.authorize_url; }
  void finish() override {
    {
      // The lock covers the flag alone and is released before the wait below. Held through
      // finish_login, it would block cancel(), which takes the same mutex, until the wait was
      // over.
      std::lock_guard hold(mutex_);
      waiting_ = true;
    }
    a::sessions::finish_login(config::config(), flow_, a::slot_services());
  }
  void cancel() override {
    a::sessions::cancel_login(flow_);
    // Without a wait nobody else would stop the listener.
    std::lock_guard hold(mutex_);
    // The flag is never reset, so once finish() has begun, a cancel leaves the listener alone,
    // even after the wait has ended.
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
  // Configuration, client and settings are asked for inside the lambdas at each call, not captured
  // while the table is built.
  s.apply_environment = [](const std::optional<std::string>& url) { return apply_environment(url); };
  s.current_status = [](const StatusContext& context, const std::optional<AuthError>& error) {
    return current_status(context, error);
  };
  s.active_auth = [](const StatusContext& context) { return active_auth(context.setting_token, ide_client()); };
  s.probe_oauth = [] { return a::probe_oauth_support(ide_client()); };
  s.start_login = [](long timeout_ms) -> LoginFlowPtr {
    a::LoginOptions options;
    // The value is narrowed, so callers must pass a timeout that fits an int.
    options.timeout_ms = static_cast<int>(timeout_ms);
    options.return_to = a::ReturnTo::ide;
    // The handle holds a mutex and so can be neither copied nor moved; shared ownership lets the
    // waiting thread and a canceller hold the same one.
    return std::make_shared<DefaultFlow>(a::sessions::start_login(ide_client(), 19876, options));
  };
  s.logout = [] { a::sessions::logout(config::config(), ide_client(), a::slot_services()); };
  s.pinned_account = [](const std::string& url) { return pinned_account(load_settings(), url); };
  s.pin_account = [](const std::string& url, const std::optional<std::string>& account) { pin_account(url, account); };
  return s;
}

}  // namespace veltarion::devtools::ide::auth
