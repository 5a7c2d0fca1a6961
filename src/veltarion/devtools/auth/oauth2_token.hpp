#pragma once

// Stored OAuth credentials turned into usable ones: returned as they are while the access
// token has more than a minute left, otherwise refreshed under the slot's lock, which every
// thread and process of the user shares. The slot is re-read once the lock is held, since
// refreshing with a refresh token another process already rotated away makes the service end
// every session.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "veltarion/devtools/auth/clients.hpp"
#include "veltarion/devtools/auth/oauth2_authorize.hpp"

namespace veltarion::devtools::auth {

// The decrypted content of a slot: "access-token", "refresh-token", "expires-at" and
// "refresh-expires-at" (epoch milliseconds), "scopes", and whatever else the store keeps.
using StoredCredentials = nlohmann::ordered_json;

// The credential slots of the current account, as the slot-file store provides them.
class CredentialStore {
 public:
  virtual ~CredentialStore() = default;
  virtual std::optional<StoredCredentials> load_credentials(const SimpleClient& client) = 0;
  virtual StoredCredentials save_credentials(const SimpleClient& client, const StoredCredentials& credentials) = 0;
  virtual void delete_credentials(const SimpleClient& client) = 0;
  virtual std::filesystem::path lock_file(const SimpleClient& client) = 0;
};

inline constexpr std::int64_t kRefreshBufferMs = 60000;

const std::set<std::string>& terminal_refresh_errors();

// Absent when the credentials carry no "expires-at"; callers treat that like false.
std::optional<bool> access_token_valid(const std::optional<StoredCredentials>& credentials);

std::optional<StoredCredentials> get_token(const SimpleClient& client, CredentialStore& store);

// The refreshed credentials laid over the stored ones (not yet saved).
StoredCredentials refreshed_credentials(const StoredCredentials& stored, const OAuthTokens& tokens,
                                        std::int64_t now_ms);

// Epoch milliseconds as an ISO-8601 UTC instant, milliseconds only when not zero.
std::optional<std::string> human_readable_expiry(const std::optional<std::int64_t>& epoch_ms);

}  // namespace veltarion::devtools::auth
