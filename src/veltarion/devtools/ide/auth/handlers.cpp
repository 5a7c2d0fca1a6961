#include "veltarion/devtools/ide/auth/handlers.hpp"

#include <spdlog/spdlog.h>

#include "rpcwire/messages.hpp"
#include "veltarion/devtools/ide/auth/accounts.hpp"
#include "veltarion/devtools/ide/auth/credentials.hpp"
#include "veltarion/devtools/ide/auth/login.hpp"
#include "veltarion/devtools/ide/auth/project_links.hpp"
#include "veltarion/util/cancellation.hpp"
#include "veltarion/util/log.hpp"

namespace veltarion::devtools::ide::auth::handlers {

namespace {

using util::Json;

bool set(const Json& v) { return !v.is_null() && !(v.is_boolean() && !v.get<bool>()); }

Json param(const Json& params, const char* name) {
  if (!params.is_object()) return nullptr;
  auto it = params.find(name);
  return it == params.end() ? Json(nullptr) : *it;
}

std::optional<std::string> text_param(const Json& params, const char* name) {
  Json v = param(params, name);
  if (v.is_string()) return v.get<std::string>();
  return std::nullopt;
}

// A number as its decimal digits, a text as it stands, anything else as none.
std::optional<std::string> id_text(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer()) return v.dump();
  if (v.is_number_float()) {
    double d = v.get<double>();
    if (d == static_cast<double>(static_cast<std::int64_t>(d))) return std::to_string(static_cast<std::int64_t>(d));
    return v.dump();
  }
  return std::nullopt;
}

template <class Fn>
Json respond(Fn&& fn) {
  try {
    return to_wire(fn());
  } catch (const util::Interrupted&) {
    throw;
  } catch (const std::exception& e) {
    return error_response(e);
  }
}

template <class Fn>
Json respond_opted_in(AuthSession& session, Fn&& fn) {
  return respond([&] {
    session.opt_in();
    return fn();
  });
}

// The account and project operations see the session through this.
class Access final : public AccountSession {
 public:
  explicit Access(AuthSession& session) : session_(session) {}
  AuthStatus status() override { return session_.status(); }
  Credential require_auth() override { return session_.require_auth(); }
  AuthStatus locked(const std::function<AuthStatus()>& transition) override { return session_.locked(transition); }
  void abandon_login() override { session_.abandon_login(); }
  AuthStatus switch_account(const std::string& account_id) override { return session_.switch_account(account_id); }
  void start_quiet_login() override { login::start(session_, login::StartOptions{true}); }

 private:
  AuthSession& session_;
};

std::string path_text(const Json& v) { return v.is_string() ? v.get<std::string>() : std::string(); }

}  // namespace

const std::vector<std::string>& capabilities() {
  static const std::vector<std::string> names{"auth-v1"};
  return names;
}

AccountOps default_account_ops() {
  AccountOps ops;
  ops.list_accounts = [](AuthSession& session) {
    Access access(session);
    Json out = Json::array();
    for (const auto& account : list_accounts(access)) out.push_back(to_json(account));
    return out;
  };
  ops.select_account = [](AuthSession& session, const std::string& account_id) {
    Access access(session);
    return select_account(access, account_id);
  };
  ops.projects_list = [](AuthSession& session) {
    Access access(session);
    Json out = Json::array();
    for (const auto& project : list_projects(access)) out.push_back(to_json(project));
    return out;
  };
  ops.project_link_get = [](AuthSession& session, const Json& repo_path) {
    Access access(session);
    return project_link(access, path_text(repo_path));
  };
  ops.project_link_set = [](AuthSession& session, const Json& repo_path, const std::optional<std::string>& id) {
    Access access(session);
    return set_project_link(access, path_text(repo_path), id);
  };
  return ops;
}

Json to_wire(const Json& value) { return rpcwire::responses::preserve_kebab_case(value); }

Json auth_error_response(const std::string& code) {
  auto message = message_of(code);
  Json data = Json::object();
  data["code"] = code;
  return Json{{"error", rpcwire::errors::body(rpcwire::errors::ErrorKey::request_failed, message, data)}};
}

Json error_response(const std::exception& failure) {
  Json data = Json::object();
  if (auto* with_data = dynamic_cast<const ErrorWithData*>(&failure); with_data && with_data->data().is_object())
    data = with_data->data();
  Json code = data.contains(kAuthErrorKey) ? data[kAuthErrorKey] : Json(nullptr);
  if (set(code)) return auth_error_response(code.is_string() ? code.get<std::string>() : code.dump());
  Json rpc = data.contains("rpc-error") ? data["rpc-error"] : Json(nullptr);
  if (set(rpc)) {
    // The only key these operations raise; any other is still a refusal of the params.
    return Json{{"error", rpcwire::errors::body(rpcwire::errors::ErrorKey::invalid_params, std::string(failure.what()))}};
  }
  // Only the message: the data record may hold a token.
  spdlog::warn("auth-v1 request failed: {}", util::log::mask_secrets_in_log(std::string(failure.what())));
  return auth_error_response(kNetwork);
}

std::vector<std::pair<std::string, Handler>> auth_handlers(AccountOps ops) {
  auto status_json = [](const AuthStatus& s) { return to_json(s); };
  std::vector<std::pair<std::string, Handler>> table;
  table.emplace_back("vx-ide/auth-configure", [status_json](AuthSession& session, const Json& params) {
    return respond([&] {
      return status_json(
          session.configure(SessionConfig{text_param(params, "server-url"), text_param(params, "access-token")}));
    });
  });
  table.emplace_back("vx-ide/auth-status", [status_json](AuthSession& session, const Json&) {
    return respond_opted_in(session, [&] { return status_json(session.recheck()); });
  });
  table.emplace_back("vx-ide/auth-login", [](AuthSession& session, const Json&) {
    return respond_opted_in(session, [&] { return to_json(login::start(session)); });
  });
  table.emplace_back("vx-ide/auth-cancel-login", [status_json](AuthSession& session, const Json& params) {
    return respond_opted_in(session, [&] {
      return status_json(login::cancel(session, id_text(param(params, "login-id")).value_or("")));
    });
  });
  table.emplace_back("vx-ide/auth-logout", [status_json](AuthSession& session, const Json&) {
    return respond_opted_in(session, [&] { return status_json(session.logout()); });
  });
  table.emplace_back("vx-ide/auth-list-accounts", [ops](AuthSession& session, const Json&) {
    return respond_opted_in(session, [&] { return ops.list_accounts(session); });
  });
  table.emplace_back("vx-ide/auth-select-account", [ops, status_json](AuthSession& session, const Json& params) {
    return respond_opted_in(session, [&] {
      return status_json(ops.select_account(session, id_text(param(params, "account-id")).value_or("")));
    });
  });
  table.emplace_back("vx-ide/projects-list", [ops](AuthSession& session, const Json&) {
    return respond_opted_in(session, [&] { return ops.projects_list(session); });
  });
  table.emplace_back("vx-ide/project-link-get", [ops](AuthSession& session, const Json& params) {
    return respond_opted_in(session, [&] { return ops.project_link_get(session, param(params, "repo-path")); });
  });
  table.emplace_back("vx-ide/project-link-set", [ops](AuthSession& session, const Json& params) {
    return respond_opted_in(session, [&] {
      return ops.project_link_set(session, param(params, "repo-path"), id_text(param(params, "project-id")));
    });
  });
  return table;
}

NotifyFn notifier(SendFn send) {
  return [send = std::move(send)](const AuthStatus& status) { send(kStatusChangedMethod, to_wire(to_json(status))); };
}

Json with_orvel_token(AuthSession& session, const Json& params,
                      const std::function<Json(const Json&)>& call) {
  std::optional<std::string> explicit_token;
  if (auto t = text_param(params, "token"); t && !t->empty()) explicit_token = t;
  std::optional<std::string> token = explicit_token;
  if (session.configured())
    token = orvel_token(OrvelTokenRequest{explicit_token, session.status().orvel_credential,
                                          [&session] { return session.active_token(); }});
  auto with_token = [&](const std::optional<std::string>& t) {
    Json p = params.is_object() ? params : Json::object();
    p["token"] = t ? Json(*t) : Json(nullptr);
    return p;
  };
  try {
    return call(with_token(token));
  } catch (const ErrorWithData& e) {
    const bool refused = e.data().is_object() && e.data().contains("status") && e.data()["status"] == Json(401);
    if (!token || explicit_token || !refused) throw;
  }
  return call(with_token(std::nullopt));
}

}  // namespace veltarion::devtools::ide::auth::handlers
