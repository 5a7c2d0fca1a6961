#pragma once

// Which credential the editor tool uses. Precedence: the environment's access token, then the
// access token the editor configured, then the OAuth session in the editor's own client slot.
// The active source becomes a token-bearing credential for service calls; an OAuth session
// that cannot be used is told apart as ended (the slot is gone) or unreachable (the slot is
// still there). Also the choice of the token that accompanies refactoring requests.

#include <functional>
#include <optional>
#include <string>

#include "veltarion/devtools/auth/clients.hpp"
#include "veltarion/devtools/auth/core.hpp"

namespace veltarion::devtools::ide::auth {

using devtools::auth::SimpleClient;
// source, access-token and auth-header always; an OAuth credential also carries the
// session's other details (its `expires_at` is in epoch seconds).
using Credential = devtools::auth::core::EffectiveAuth;

// The configuration's access token, trimmed; none when missing or blank.
std::optional<std::string> env_token();

// First match wins: a non-blank environment token, a non-blank setting token, a stored OAuth
// state of "signed_in"; none means signed out.
std::optional<std::string> credential_source(const std::optional<std::string>& env_token,
                                             const std::optional<std::string>& setting_token,
                                             const std::optional<std::string>& oauth_status);

// The editor's OAuth client slot on the configured service.
SimpleClient ide_client();

// Reads the stored OAuth state on every call (never refreshing), even when a token wins.
std::optional<std::string> active_source(const std::optional<std::string>& setting_token, const SimpleClient& client);

// Credential of an access token.
Credential bearer_auth(const std::string& source, const std::string& token);
// The OAuth session's credential, refreshed when due. An unusable session raises
// "OAuth session unusable" carrying `ended_session_code`; other failures pass unchanged.
Credential oauth_auth(const SimpleClient& client);
// "auth/session-revoked" when the client's current slot is gone, else "auth/network".
std::string ended_session_code(const SimpleClient& client);
// Throws std::invalid_argument for anything but the three source names.
Credential auth_for(const std::string& source, const std::optional<std::string>& setting_token,
                    const SimpleClient& client);
// The active source's credential; none when signed out.
std::optional<Credential> active_auth(const std::optional<std::string>& setting_token, const SimpleClient& client);

struct OrvelTokenRequest {
  std::optional<std::string> explicit_token;  // what the editor passed with its request
  bool orvel_credential = false;              // the current status's flag
  std::function<std::optional<std::string>()> active_token;  // called only when needed
};
// The explicit token when not empty; else the active token when the status allows it; else
// none (an anonymous request).
std::optional<std::string> orvel_token(const OrvelTokenRequest& request);

}  // namespace veltarion::devtools::ide::auth
