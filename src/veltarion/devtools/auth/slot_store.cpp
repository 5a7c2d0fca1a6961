#include "veltarion/devtools/auth/slot_store.hpp"

#include "veltarion/features/security/oauth2/token_persistence.hpp"

namespace veltarion::devtools::auth {

using core::slot_client;

namespace {

storage::AccountId account_of(const SimpleClient& client) {
  if (client.account_id) return client.account_id;
  return storage::AccountId{};
}

bool uses_current_slot(const SimpleClient& client) { return !client.account_id.has_value(); }

}  // namespace

StoredCredentials credentials_json(const storage::StoredCredentials& r) {
  StoredCredentials o = StoredCredentials::object();
  auto put = [&](const char* name, const auto& v) {
    if (v) o[name] = *v;
  };
  put("url", r.url);
  put("client-id", r.client_id);
  put("scopes", r.scopes);
  put("access-token", r.access_token);
  put("refresh-token", r.refresh_token);
  put("refresh-expires-at", r.refresh_expires_at);
  put("expires-at", r.expires_at);
  for (const auto& [name, v] : r.other.items()) {
    if (!o.contains(name)) o[name] = v;
  }
  return o;
}

std::optional<StoredCredentials> SlotCredentialStore::load_credentials(const SimpleClient& client) {
  auto r = uses_current_slot(client) ? storage::load_credentials(slot_client(client))
                                     : storage::load_credentials(slot_client(client), account_of(client));
  if (!r) return std::nullopt;
  return credentials_json(*r);
}

StoredCredentials SlotCredentialStore::save_credentials(const SimpleClient& client,
                                                        const StoredCredentials& credentials) {
  // The slot file holds the seven fields of its format; what comes back is what a later load gives.
  storage::StoredCredentials record = storage::credentials_from_json(credentials);
  record.other = util::Json::object();
  if (!record.scopes) record.scopes.emplace();
  if (uses_current_slot(client)) {
    storage::save_credentials(slot_client(client), record);
  } else {
    storage::save_credentials(slot_client(client), account_of(client), record);
  }
  return credentials_json(record);
}

void SlotCredentialStore::delete_credentials(const SimpleClient& client) {
  // Only the current slot form exists for deletion; an explicit account is the current one
  // whenever it came from the environment.
  storage::delete_credentials(slot_client(client));
}

std::filesystem::path SlotCredentialStore::lock_file(const SimpleClient& client) {
  return uses_current_slot(client) ? storage::lock_file(slot_client(client))
                                   : storage::lock_file(slot_client(client), account_of(client));
}

core::Services slot_services() {
  core::Services services;
  services.get_token = [](const SimpleClient& client) -> std::optional<storage::StoredCredentials> {
    SlotCredentialStore store;
    auto token = get_token(client, store);
    if (!token) return std::nullopt;
    return storage::credentials_from_json(*token);
  };
  // The service's access tokens carry their user and account.
  services.access_token_info = [](const std::string& token) -> std::optional<core::TokenInfo> {
    const auto info = features::security::oauth2::token_persistence::access_token_info(token);
    if (!info) return std::nullopt;
    core::TokenInfo out;
    out.user_id = info->user_id;
    if (info->account_id) out.account_id = *info->account_id;
    return out;
  };
  return services;
}

SimpleClient resolve_client_opt(const std::optional<std::string>& alias, const config::ServiceConfig& config) {
  return resolve_client(alias.value_or(kDefaultClient))(std::nullopt, core::config_base_url(config).value_or(""));
}

}  // namespace veltarion::devtools::auth
