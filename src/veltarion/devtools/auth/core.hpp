#pragma once

// Which credential a service call presents, and what state it is in. Three sources, first one
// that applies: an access token from the environment, on-premise basic authentication when a
// password is set, then the OAuth session stored in the client's current credential slot.
//
// Status operations only read the environment and the slot file and never fail on an unusable
// session; effective operations hand out a usable credential, refreshing an OAuth token through
// the `get_token` service they are given.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "veltarion/devtools/auth/clients.hpp"
#include "veltarion/devtools/auth/storage.hpp"
#include "veltarion/devtools/service_config.hpp"
#include "veltarion/util/json.hpp"

namespace veltarion::devtools::auth::core {

using config::ServiceConfig;

inline constexpr const char* kSignedIn = "signed_in";
inline constexpr const char* kSignedOut = "signed_out";
inline constexpr const char* kExpired = "expired";

// The OAuth client a credential belongs to, bound to one server by its token endpoint URL.
using AuthClient = SimpleClient;

// The slot of a client: its token endpoint URL and client id.
storage::SlotClient slot_client(const SimpleClient& client);

struct EffectiveAuth {
  std::string source;  // "env-token", "env-basic-auth" or "oauth"
  std::string status;
  std::optional<std::string> env_var;
  std::optional<std::string> auth_header;
  std::optional<std::string> api_url;
  std::optional<std::string> client_id;
  std::optional<std::string> client_url;
  std::optional<std::string> scopes;
  std::optional<std::int64_t> expires_at;  // epoch seconds
  std::optional<std::string> refresh_token;
  std::optional<std::int64_t> refresh_token_expires_at;  // epoch seconds
  std::optional<std::string> storage_file;
  std::optional<std::int64_t> user_id;
  std::optional<std::int64_t> account_id;
  std::optional<std::string> access_token;
  friend bool operator==(const EffectiveAuth&, const EffectiveAuth&) = default;
};

// Kebab-case members in field order; absent fields are left out.
util::Json to_json(const EffectiveAuth& auth);

struct TokenInfo {
  std::optional<std::int64_t> user_id;
  std::optional<std::int64_t> account_id;
};

// What the credential decisions need from outside: the token refresh (the current slot's
// credentials with a valid access token, or nothing) and the reading of the service's access
// tokens. An empty `access_token_info` decodes nothing; an empty `now_ms` is the system clock.
struct Services {
  std::function<std::optional<storage::StoredCredentials>(const AuthClient&)> get_token;
  std::function<std::optional<TokenInfo>(const std::string&)> access_token_info;
  std::function<std::int64_t()> now_ms;
};

// The user-facing error of an unusable OAuth state ("expired" or anything else).
[[noreturn]] void throw_oauth_auth_error(const std::string& status);

// The configuration's personal-access-token page without its path.
std::optional<std::string> config_base_url(const ServiceConfig& config);

// Scopes of a slot or token record when it has any list, else the client's own.
std::string format_oauth_scopes(const AuthClient& client, const std::optional<storage::StoredCredentials>& record);

EffectiveAuth oauth_auth(const ServiceConfig& config, const AuthClient& client,
                         const std::optional<storage::StoredCredentials>& stored, const Services& services);
// The stored state of the client's current slot, whatever the environment says. Never refreshes.
EffectiveAuth oauth_status(const ServiceConfig& config, const AuthClient& client, const Services& services);
EffectiveAuth configured_auth(const ServiceConfig& config, const AuthClient& client, const Services& services);
// `configured_auth` without the header and tokens: safe to show.
EffectiveAuth status(const ServiceConfig& config, const AuthClient& client, const Services& services);
// A live OAuth record; UserFacingError with `status` when the session cannot be used.
EffectiveAuth oauth_effective_auth(const ServiceConfig& config, const AuthClient& client, const Services& services);
// An environment record unchanged, else the live OAuth record.
EffectiveAuth effective_auth(const ServiceConfig& config, const AuthClient& client, const Services& services);
// The credential export for integrations: the same as `effective_auth`.
EffectiveAuth token(const ServiceConfig& config, const AuthClient& client, const Services& services);

}  // namespace veltarion::devtools::auth::core
