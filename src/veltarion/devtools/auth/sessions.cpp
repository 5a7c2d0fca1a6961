#include "veltarion/devtools/auth/sessions.hpp"

#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "veltarion/devtools/config.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/http_client.hpp"

namespace veltarion::devtools::auth::sessions {

namespace {

std::int64_t system_now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::vector<std::string> split_blanks(const std::string& text) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    std::size_t j = i;
    while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j]))) ++j;
    if (j > i) out.push_back(text.substr(i, j - i));
    i = j;
  }
  return out;
}

}  // namespace

SimpleClient login_client(const SimpleClient& client) {
  SimpleClient c = client;
  c.account_id = config::oauth_account_id();
  return c;
}

std::int64_t expires_at_ms(const std::optional<double>& expires_in_seconds, std::int64_t now_ms) {
  const double seconds = expires_in_seconds.value_or(0.0);
  const double ms = std::trunc(seconds) * 1000.0;
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  if (!std::isfinite(ms) || ms > static_cast<double>(kMax) - static_cast<double>(now_ms) ||
      ms < static_cast<double>(std::numeric_limits<std::int64_t>::min()) + static_cast<double>(now_ms)) {
    throw std::overflow_error("expires-in out of range");
  }
  return now_ms + static_cast<std::int64_t>(ms);
}

storage::StoredCredentials stored_credentials(const SimpleClient& client, const OAuthTokens& tokens,
                                              std::int64_t now_ms) {
  storage::StoredCredentials r;
  r.url = client_url(client);
  r.client_id = client.oauth2_client_id();
  if (tokens.scopes && !tokens.scopes->empty()) {
    r.scopes = tokens.scopes;
  } else if (auto own = split_blanks(client.oauth2_scope({}).value_or("")); !own.empty()) {
    r.scopes = std::move(own);
  }
  r.access_token = tokens.access_token;
  r.refresh_token = tokens.refresh_token;
  r.refresh_expires_at = tokens.refresh_expires_at;
  r.expires_at = expires_at_ms(tokens.expires_in, now_ms);
  return r;
}

void store_tokens(const SimpleClient& client, const OAuthTokens& tokens) {
  const auto record = stored_credentials(client, tokens, system_now_ms());
  storage::save_credentials(core::slot_client(client), client.account_id, record);
}

void assert_oauth_supported(const SimpleClient& client) {
  if (!probe_oauth_support(client)) {
    throw_at_user("This Veltarion instance does not support browser-based login (requires a newer version).",
                  {{"remedy", "Upgrade your Veltarion instance, or use VX_ACCESS_TOKEN for authentication."},
                   {"auth-error", "auth/oauth-unsupported"}});
  }
}

core::EffectiveAuth login(const config::ServiceConfig& config, const LoginOptions& options,
                          const core::Services& services) {
  if (config.onprem) assert_oauth_supported(options.client);
  const SimpleClient client = login_client(options.client);
  auto print = options.print ? options.print : [](const std::string&) {};
  const OAuthTokens tokens = run_authorization_code_flow(client, options.preferred_port, options.no_browser, print);
  store_tokens(client, tokens);
  return core::token(config, client, services);
}

LoginFlow start_login(const SimpleClient& client, int preferred_port, const auth::LoginOptions& options) {
  // Probed for every service, cloud included, so that editors see one behaviour.
  assert_oauth_supported(client);
  return start_authorization(login_client(client), preferred_port, options);
}

core::EffectiveAuth finish_login(const config::ServiceConfig& config, const LoginFlow& flow,
                                 const core::Services& services) {
  const OAuthTokens tokens = await_authorization(flow);
  store_tokens(flow.client, tokens);
  return core::token(config, flow.client, services);
}

void cancel_login(const LoginFlow& flow) { cancel_authorization(flow); }

core::EffectiveAuth logout(const config::ServiceConfig& config, const SimpleClient& client,
                           const core::Services& services) {
  // Only a slot of this server is read: its tokens must never reach another server.
  if (auto stored = storage::load_any_credentials(core::slot_client(client))) {
    const auto& token = stored->refresh_token ? stored->refresh_token : stored->access_token;
    if (token) revoke_token(client, *token);
  }
  storage::delete_all_credentials(core::slot_client(client));
  return core::status(config, client, services);
}

util::Json to_json(const RemoteAccount& a) {
  util::Json o = util::Json::object();
  auto text = [](const std::optional<std::string>& v) { return v ? util::Json(*v) : util::Json(nullptr); };
  o["id"] = a.id;
  o["name"] = text(a.name);
  o["type"] = text(a.type);
  o["role"] = text(a.role);
  if (a.slug) o["slug"] = *a.slug;
  if (a.authenticated) o["authenticated"] = *a.authenticated;
  return o;
}

util::Json accounts_json(const std::vector<RemoteAccount>& accounts) {
  util::Json list = util::Json::array();
  for (const auto& a : accounts) list.push_back(to_json(a));
  return util::Json{{"accounts", std::move(list)}};
}

RemoteAccount normalize_account(const util::Json& account) {
  auto text = [&](const char* name) -> std::optional<std::string> {
    auto it = account.find(name);
    if (it == account.end() || it->is_null()) return std::nullopt;
    return it->is_string() ? it->get<std::string>() : it->dump();
  };
  const auto& id = account.at("id");
  if (!id.is_number()) throw std::invalid_argument("account id is not a number: " + id.dump());
  RemoteAccount a;
  a.id = id.is_number_float() ? static_cast<std::int64_t>(id.get<double>()) : id.get<std::int64_t>();
  a.name = text("name");
  a.type = text("type");
  a.role = text("role");
  a.slug = text("slug");
  return a;
}

std::vector<RemoteAccount> fetch_remote_accounts(const config::ServiceConfig& config, const std::string& auth_header) {
  std::string url;
  if (config.api_url) {
    url = *config.api_url;
    while (!url.empty() && url.back() == '/') url.pop_back();
    url += "/";
  }
  url += "user/accounts";
  http::HttpRequest req;
  req.headers = {{"Content-Type", "application/json"}, {"Authorization", auth_header}};
  req.timeout_ms = 15000;
  req.throw_on_status = false;
  const http::HttpResponse resp = http::get(url, req);
  if (resp.status != 200) {
    throw_at_user("Failed to list accounts (HTTP " + std::to_string(resp.status) + ").",
                  {{"remedy", "Ensure you are signed in to Veltarion Cloud and try again."}, {"status", resp.status}});
  }
  const util::Json body = util::Json::parse(resp.body);
  std::vector<RemoteAccount> out;
  if (auto it = body.find("accounts"); it != body.end() && it->is_array()) {
    for (const auto& a : *it) out.push_back(normalize_account(a));
  }
  return out;
}

std::optional<std::int64_t> browser_selected_account_id(const SimpleClient& client, const core::Services& services) {
  std::optional<storage::StoredCredentials> stored;
  try {
    stored = storage::load_credentials(core::slot_client(client), storage::AccountId{});
  } catch (const ErrorWithData&) {
    return std::nullopt;  // a corrupt browser-selected slot must not fail the account list
  }
  if (!stored || !stored->access_token || !services.access_token_info) return std::nullopt;
  auto info = services.access_token_info(*stored->access_token);
  return info ? info->account_id : std::nullopt;
}

std::vector<RemoteAccount> accounts_for_auth(const config::ServiceConfig& config, const SimpleClient& client,
                                             const core::EffectiveAuth& credential, const core::Services& services) {
  const auto browser_id = browser_selected_account_id(client, services);
  auto accounts = fetch_remote_accounts(config, credential.auth_header.value_or(""));
  for (auto& a : accounts) {
    a.authenticated = storage::credentials_exist(core::slot_client(client), a.id) || (browser_id && *browser_id == a.id);
  }
  return accounts;
}

std::vector<RemoteAccount> list_accounts(const config::ServiceConfig& config, const SimpleClient& client,
                                         const core::Services& services) {
  if (config.onprem) {
    throw_at_user("list-accounts is only available on Veltarion Cloud.",
                  {{"remedy",
                    "Unset VX_ONPREM_URL, VX_ONPREM_API_URL, and VX_PROJECT_URL (when pointing at on-prem), then "
                    "retry against Cloud."}});
  }
  core::EffectiveAuth credential = core::configured_auth(config, client, services);
  if (credential.source == "oauth" && credential.status == core::kSignedOut) {
    // Discovery at the level of the user: another signed-in slot of this client on this server
    // serves, as it was stored.
    credential = core::oauth_auth(config, client, storage::load_any_credentials(core::slot_client(client)), services);
    if (credential.status != core::kSignedIn) core::throw_oauth_auth_error(credential.status);
  } else {
    credential = core::effective_auth(config, client, services);
  }
  return accounts_for_auth(config, client, credential, services);
}

}  // namespace veltarion::devtools::auth::sessions
