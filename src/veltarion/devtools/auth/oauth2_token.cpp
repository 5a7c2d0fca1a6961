#include "veltarion/devtools/auth/oauth2_token.hpp"

#include <spdlog/spdlog.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <stdexcept>

#include "veltarion/devtools/auth/refresh_lock.hpp"

namespace veltarion::devtools::auth {

using nlohmann::ordered_json;

namespace {

std::int64_t now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

bool has(const std::optional<StoredCredentials>& c, const char* key) {
  return c && c->is_object() && c->contains(key) && !(*c)[key].is_null() &&
         !((*c)[key].is_boolean() && !(*c)[key].get<bool>());
}

std::optional<std::int64_t> millis(const std::optional<StoredCredentials>& c, const char* key) {
  if (!has(c, key) || !(*c)[key].is_number()) return std::nullopt;
  return (*c)[key].get<std::int64_t>();
}

std::optional<StoredCredentials> do_refresh(const SimpleClient& client, CredentialStore& store,
                                            const std::optional<StoredCredentials>& credentials) {
  spdlog::debug("Refreshing OAuth token for client={} refresh-token?={}", client.client_id,
                has(credentials, "refresh-token"));
  if (!has(credentials, "refresh-token")) return std::nullopt;
  auto on_error = [&](const std::optional<ordered_json>& answer) -> std::optional<OAuthTokens> {
    if (answer && answer->is_object() && answer->contains("error") && (*answer)["error"].is_string() &&
        terminal_refresh_errors().count((*answer)["error"].get<std::string>())) {
      spdlog::info("Terminal refresh error for client={}: {}", client.client_id, (*answer)["error"].get<std::string>());
      store.delete_credentials(client);
    }
    return std::nullopt;
  };
  const auto tokens = refresh(client, on_error, (*credentials)["refresh-token"].get<std::string>());
  if (!tokens) return std::nullopt;
  spdlog::debug("OAuth token refresh succeeded for client={} new-refresh-token?={} scopes={}", client.client_id,
                tokens->refresh_token.has_value(),
                tokens->scopes ? ordered_json(*tokens->scopes).dump() : std::string("null"));
  return store.save_credentials(client, refreshed_credentials(*credentials, *tokens, now_ms()));
}

}  // namespace

const std::set<std::string>& terminal_refresh_errors() {
  static const std::set<std::string> codes{"invalid_grant", "invalid_client", "expired_token"};
  return codes;
}

std::optional<bool> access_token_valid(const std::optional<StoredCredentials>& credentials) {
  const std::int64_t cutoff = now_ms() + kRefreshBufferMs;
  std::optional<bool> valid;
  if (credentials && credentials->is_object() && credentials->contains("expires-at") &&
      !(*credentials)["expires-at"].is_null()) {
    const ordered_json& at = (*credentials)["expires-at"];
    if (at.is_boolean() && !at.get<bool>()) {
      valid = false;
    } else if (!at.is_number()) {
      throw std::invalid_argument("expires-at is not a number: " + at.dump());
    } else {
      valid = at.get<std::int64_t>() > cutoff;
    }
  }
  spdlog::debug("OAuth access token expiry check: expires-at={} cutoff={} valid?={}",
                has(credentials, "expires-at") ? (*credentials)["expires-at"].dump() : std::string("null"), cutoff,
                valid.value_or(false));
  return valid;
}

StoredCredentials refreshed_credentials(const StoredCredentials& stored, const OAuthTokens& tokens,
                                        std::int64_t now) {
  StoredCredentials out = stored.is_object() ? stored : ordered_json::object();
  out["access-token"] = tokens.access_token;
  if (tokens.refresh_token) out["refresh-token"] = *tokens.refresh_token;
  if (tokens.refresh_expires_at) out["refresh-expires-at"] = *tokens.refresh_expires_at;
  if (tokens.scopes) out["scopes"] = *tokens.scopes;
  const double seconds = std::trunc(tokens.expires_in.value_or(0));
  if (!std::isfinite(seconds) || std::abs(seconds) > 9.2e15) {
    throw std::overflow_error("expires_in out of range");
  }
  std::int64_t expires_at = 0;
  if (__builtin_mul_overflow(static_cast<std::int64_t>(seconds), std::int64_t{1000}, &expires_at) ||
      __builtin_add_overflow(expires_at, now, &expires_at)) {
    throw std::overflow_error("expires_in out of range");
  }
  out["expires-at"] = expires_at;
  return out;
}

std::optional<std::string> human_readable_expiry(const std::optional<std::int64_t>& epoch_ms) {
  if (!epoch_ms) return std::nullopt;
  std::int64_t secs = *epoch_ms / 1000;
  std::int64_t ms = *epoch_ms % 1000;
  if (ms < 0) {
    ms += 1000;
    --secs;
  }
  const std::time_t t = static_cast<std::time_t>(secs);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[40];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
  std::string out = buf;
  if (ms != 0) {
    char frac[8];
    std::snprintf(frac, sizeof frac, ".%03d", static_cast<int>(ms));
    out += frac;
  }
  return out + "Z";
}

std::optional<StoredCredentials> get_token(const SimpleClient& client, CredentialStore& store) {
  const std::optional<StoredCredentials> loaded = store.load_credentials(client);
  spdlog::debug(
      "Loaded OAuth credentials for client={} access-token?={} refresh-token?={} expires-at={} refresh-expires-at={}",
      client.client_id, has(loaded, "access-token"), has(loaded, "refresh-token"),
      human_readable_expiry(millis(loaded, "expires-at")).value_or("null"),
      human_readable_expiry(millis(loaded, "refresh-expires-at")).value_or("null"));
  if (access_token_valid(loaded).value_or(false)) {
    spdlog::debug("Using cached OAuth access token for client={}", client.client_id);
    return loaded;
  }
  spdlog::debug("OAuth access token expired or missing for client={}, attempting refresh", client.client_id);
  return with_file_lock(store.lock_file(client), [&]() -> std::optional<StoredCredentials> {
    const std::optional<StoredCredentials> fresh = store.load_credentials(client);
    if (access_token_valid(fresh).value_or(false)) return fresh;
    return do_refresh(client, store, fresh);
  });
}

}  // namespace veltarion::devtools::auth
