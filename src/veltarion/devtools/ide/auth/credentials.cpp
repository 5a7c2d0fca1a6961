#include "veltarion/devtools/ide/auth/credentials.hpp"

#include <exception>
#include <stdexcept>

#include "veltarion/devtools/auth/slot_store.hpp"
#include "veltarion/devtools/auth/storage.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/ide/auth/status.hpp"
#include "veltarion/devtools/service_config.hpp"
#include "veltarion/util/strings.hpp"

namespace veltarion::devtools::ide::auth {

namespace core = devtools::auth::core;

namespace {

std::optional<std::string> trimmed(const std::optional<std::string>& value) {
  if (!value) return std::nullopt;
  std::string t(util::trim(*value));
  if (t.empty()) return std::nullopt;
  return t;
}

bool unusable_session(const ErrorWithData& failure) {
  const auto& data = failure.data();
  if (!data.is_object()) return false;
  auto it = data.find("status");
  return it != data.end() && it->is_string() &&
         (it->get<std::string>() == core::kExpired || it->get<std::string>() == core::kSignedOut);
}

}  // namespace

std::optional<std::string> env_token() { return trimmed(config::config().access_token); }

std::optional<std::string> credential_source(const std::optional<std::string>& env_token,
                                             const std::optional<std::string>& setting_token,
                                             const std::optional<std::string>& oauth_status) {
  if (trimmed(env_token)) return std::string(kSourceEnvToken);
  if (trimmed(setting_token)) return std::string(kSourceSettingToken);
  if (oauth_status == core::kSignedIn) return std::string(kSourceOauth);
  return std::nullopt;
}

SimpleClient ide_client() { return devtools::auth::resolve_client_opt(std::string("ide"), config::config()); }

std::optional<std::string> active_source(const std::optional<std::string>& setting_token, const SimpleClient& client) {
  const auto env = env_token();
  const auto stored = core::oauth_status(config::config(), client, devtools::auth::slot_services());
  return credential_source(env, setting_token, stored.status);
}

Credential bearer_auth(const std::string& source, const std::string& token) {
  Credential c;
  c.source = source;
  c.access_token = token;
  c.auth_header = "Bearer " + token;
  return c;
}

std::string ended_session_code(const SimpleClient& client) {
  return devtools::auth::storage::load_credentials(core::slot_client(client)) ? kNetwork : kSessionRevoked;
}

Credential oauth_auth(const SimpleClient& client) {
  try {
    return core::oauth_effective_auth(config::config(), client, devtools::auth::slot_services());
  } catch (const ErrorWithData& failure) {
    if (!unusable_session(failure)) throw;
    const std::string code = ended_session_code(client);
    std::throw_with_nested(ErrorWithData("OAuth session unusable", {{kAuthErrorKey, code}}));
  }
}

Credential auth_for(const std::string& source, const std::optional<std::string>& setting_token,
                    const SimpleClient& client) {
  if (source == kSourceSettingToken) {
    if (auto token = trimmed(setting_token)) return bearer_auth(source, *token);
    throw std::invalid_argument("No access-token setting to authorise with");
  }
  if (source == kSourceEnvToken) {
    if (auto token = env_token()) return bearer_auth(source, *token);
    throw std::invalid_argument("No environment access token to authorise with");
  }
  if (source == kSourceOauth) return oauth_auth(client);
  throw std::invalid_argument("Unknown credential source: " + source);
}

std::optional<Credential> active_auth(const std::optional<std::string>& setting_token, const SimpleClient& client) {
  const auto source = active_source(setting_token, client);
  if (!source) return std::nullopt;
  return auth_for(*source, setting_token, client);
}

std::optional<std::string> orvel_token(const OrvelTokenRequest& request) {
  if (request.explicit_token && !request.explicit_token->empty()) return request.explicit_token;
  if (request.orvel_credential && request.active_token) return request.active_token();
  return std::nullopt;
}

}  // namespace veltarion::devtools::ide::auth
