/*
 * Decides which credential a service call uses and reports its state. configured_auth picks the
 * source, and status strips the secrets from its result, while effective_auth returns an
 * environment record as it is or goes on to the OAuth session. That path first judges the stored
 * slot and only then asks the get_token service for a live token. Stored times are in milliseconds
 * and leave here as seconds.
 */
#include "veltarion/devtools/auth/core.hpp"

#include <chrono>

#include "veltarion/devtools/config.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/util/strings.hpp"
#include "veltarion/util/url.hpp"

namespace veltarion::devtools::auth::core {

namespace {

// Whitespace alone counts as not set, so an environment variable holding only spaces does not
// displace the next source.
bool blank(const std::optional<std::string>& s) { return !s || util::is_blank(*s); }

std::int64_t now_ms(const Services& services) {
  if (services.now_ms) return services.now_ms();
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Whole seconds, rounded towards zero: 1999 ms gives 1, and a missing time gives 0 rather than an
// absent field.
std::int64_t seconds_or_zero(const std::optional<std::int64_t>& ms) { return ms ? *ms / 1000 : 0; }

// The status is signed_in because a value is configured; nothing here asks the service whether it
// accepts the credential.
EffectiveAuth env_record(const ServiceConfig& config, std::string source, std::string env_var) {
  EffectiveAuth a;
  a.source = std::move(source);
  a.env_var = std::move(env_var);
  a.auth_header = config.auth_header;
  a.api_url = config::base_api_url(config.api_url);
  a.status = kSignedIn;
  return a;
}

// Replaces the token, header, scopes and expiry taken from the slot with those of the record
// get_token returns. An empty get_token function and a record without an access token end in the
// same signed_out error.
EffectiveAuth oauth_auth_header(const AuthClient& client, EffectiveAuth auth, const Services& services) {
  std::optional<storage::StoredCredentials> token = services.get_token ? services.get_token(client) : std::nullopt;
  if (!token || !token->access_token) {
    throw_at_user("No usable OAuth token available. Run `vx auth login`.", {{"status", kSignedOut}});
  }
  auth.scopes = format_oauth_scopes(client, token);
  auth.access_token = token->access_token;
  auth.auth_header = "Bearer " + *token->access_token;
  // Unlike oauth_auth, a live token without an expiry leaves the field absent instead of 0.
  auth.expires_at = token->expires_at ? std::optional<std::int64_t>(*token->expires_at / 1000) : std::nullopt;
  return auth;
}

}  // namespace

// Only "expired" has its own message; any other status is reported as signed_out.
[[noreturn]] void throw_oauth_auth_error(const std::string& status) {
  if (status == kExpired) {
    throw_at_user("Stored OAuth session expired. Run `vx auth login`.", {{"status", kExpired}});
  }
  throw_at_user("OAuth not signed in. Run `vx auth login`.", {{"status", kSignedOut}});
}

storage::SlotClient slot_client(const SimpleClient& client) { return {client_url(client), client.client_id}; }

// Writes the header and both tokens in clear when they are set, so a record meant for display has
// to come from status first.
util::Json to_json(const EffectiveAuth& a) {
  util::Json o = util::Json::object();
  auto put = [&](const char* name, const auto& v) {
    if (v) o[name] = *v;
  };
  o["source"] = a.source;
  o["status"] = a.status;
  put("env-var", a.env_var);
  put("auth-header", a.auth_header);
  put("api-url", a.api_url);
  put("client-id", a.client_id);
  put("client-url", a.client_url);
  put("scopes", a.scopes);
  put("expires-at", a.expires_at);
  put("refresh-token", a.refresh_token);
  put("refresh-token-expires-at", a.refresh_token_expires_at);
  put("storage-file", a.storage_file);
  put("user-id", a.user_id);
  put("account-id", a.account_id);
  put("access-token", a.access_token);
  return o;
}

// Gives nothing when no kiosk_url is configured.
std::optional<std::string> config_base_url(const ServiceConfig& config) {
  if (!config.kiosk_url) return std::nullopt;
  return util::update_url(*config.kiosk_url, [](util::UrlParts& parts) {
    parts.path.reset();
    parts.relative_path.reset();
  });
}

std::string format_oauth_scopes(const AuthClient& client, const std::optional<storage::StoredCredentials>& record) {
  // An empty list stands for "granted nothing"; only a record without a list falls back.
  if (!record || !record->scopes) return client.oauth2_scope({}).value_or("");
  std::string out;
  for (const auto& s : *record->scopes) out += (out.empty() ? "" : " ") + s;
  return out;
}

// Builds the record from the slot alone, without any refresh. Expiry is judged by the refresh
// token: an access token past its own expires_at still reports signed_in, because get_token can
// renew it later.
EffectiveAuth oauth_auth(const ServiceConfig& config, const AuthClient& client,
                         const std::optional<storage::StoredCredentials>& stored, const Services& services) {
  EffectiveAuth a;
  a.source = "oauth";
  a.client_id = client.client_id;
  a.client_url = client_url(client);
  a.api_url = config::base_api_url(config.api_url);
  a.scopes = format_oauth_scopes(client, stored);
  a.expires_at = seconds_or_zero(stored ? stored->expires_at : std::nullopt);
  if (stored) a.refresh_token = stored->refresh_token;
  a.refresh_token_expires_at = seconds_or_zero(stored ? stored->refresh_expires_at : std::nullopt);
  a.storage_file = storage::credential_file(slot_client(client)).string();
  // Tested before the access token, so an expired session gets no header even if a token is
  // stored. A time equal to now already counts as expired, and a slot without a refresh expiry
  // never does.
  if (stored && stored->refresh_expires_at && *stored->refresh_expires_at <= now_ms(services)) {
    a.status = kExpired;
  } else if (stored && stored->access_token) {
    a.status = kSignedIn;
    // The ids are optional extras; without a decoder, or when it returns nothing, they stay absent
    // and the status remains signed_in.
    if (services.access_token_info) {
      if (auto info = services.access_token_info(*stored->access_token)) {
        a.user_id = info->user_id;
        a.account_id = info->account_id;
      }
    }
    a.auth_header = "Bearer " + *stored->access_token;
  } else {
    a.status = kSignedOut;
  }
  return a;
}

EffectiveAuth oauth_status(const ServiceConfig& config, const AuthClient& client, const Services& services) {
  return oauth_auth(config, client, storage::load_credentials(slot_client(client)), services);
}

// The order is the precedence: an access token wins over a password, and the slot file is read
// only when both are blank.
EffectiveAuth configured_auth(const ServiceConfig& config, const AuthClient& client, const Services& services) {
  if (!blank(config.access_token)) {
    return env_record(config, "env-token", config.token_env_name.value_or("VX_ACCESS_TOKEN"));
  }
  if (!blank(config.password)) return env_record(config, "env-basic-auth", "VX_USERNAME:VX_PASSWORD");
  return oauth_status(config, client, services);
}

// The header goes along with the tokens because it carries the credential itself. Source, scopes
// and expiry times remain.
EffectiveAuth status(const ServiceConfig& config, const AuthClient& client, const Services& services) {
  EffectiveAuth a = configured_auth(config, client, services);
  a.auth_header.reset();
  a.access_token.reset();
  a.refresh_token.reset();
  return a;
}

// The stored state is checked before get_token is called, so an expired slot, or one holding a
// refresh token but no access token, throws without a refresh attempt.
EffectiveAuth oauth_effective_auth(const ServiceConfig& config, const AuthClient& client, const Services& services) {
  EffectiveAuth stored = oauth_status(config, client, services);
  if (stored.status != kSignedIn) throw_oauth_auth_error(stored.status);
  return oauth_auth_header(client, std::move(stored), services);
}

// For OAuth the configured record serves only to learn the source; oauth_effective_auth then loads
// the slot again and builds its own record.
EffectiveAuth effective_auth(const ServiceConfig& config, const AuthClient& client, const Services& services) {
  EffectiveAuth configured = configured_auth(config, client, services);
  if (configured.source != "oauth") return configured;
  return oauth_effective_auth(config, client, services);
}

EffectiveAuth token(const ServiceConfig& config, const AuthClient& client, const Services& services) {
  return effective_auth(config, client, services);
}

}  // namespace veltarion::devtools::auth::core
