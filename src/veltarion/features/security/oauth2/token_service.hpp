#pragma once

// Issuing, checking and rotating refresh tokens and tracing access tokens back to them, over
// any RefreshTokenPersistence. Plain secrets exist only in the results handed to the caller;
// the store sees hashes.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "veltarion/features/security/oauth2/refresh_tokens.hpp"
#include "veltarion/features/security/oauth2/token_store.hpp"

namespace veltarion::features::security::oauth2::token_persistence {

struct CreationParams {
  std::int64_t user_id = 0;
  std::string client_id;
  std::optional<std::int64_t> account_id;
  std::optional<std::string> scopes;
  std::optional<std::string> resource;
  std::int64_t refresh_expiry_days = 0;
  std::int64_t access_expiry_seconds = 0;
};

struct CreatedToken {
  DbRefreshToken record;  // as inserted, with the id the store gave it
  std::string secret;        // the refresh token in the clear
  std::string access_token;  // the access token in the clear
  std::int64_t id = 0;
};

// Stores a new refresh token with its first access token. Throws std::overflow_error when an
// id lies outside the signed 32-bit range or the access expiry overflows; store errors pass on.
CreatedToken create_refresh_token(const RefreshTokenPersistence& persistence, const CreationParams& params);

// The stored record the presented refresh token matches (active or not, but unexpired), or
// nothing; nothing is written.
std::optional<DbRefreshToken> valid_token(const RefreshTokenPersistence& persistence, std::string_view token);

struct Rotated {
  std::string refresh_token;
  std::string access_token;
  std::int64_t id = 0;
};

// Retires the presented (matched) record and issues its successor for the same user, client,
// account, scopes, resource and refresh expiry, with an access token living
// access_expiry_seconds from now. A record that was already retired (or is gone) means its
// secret is being used again: every token of that user and client is deleted, the reuse is
// logged as a warning and the result is nothing.
std::optional<Rotated> rotate_refresh_token(const RefreshTokenPersistence& persistence,
                                            const DbRefreshToken& presented, std::int64_t access_expiry_seconds);

// The record the access token was issued with, whatever audience it is bound to; nothing for
// a token that does not decode, has expired or matches no stored hash (an undecodable or
// expired token costs no query).
std::optional<DbRefreshToken> access_token_owner(const RefreshTokenPersistence& persistence,
                                                 std::optional<std::string_view> token);
// The owner record when the token is bound to exactly `resource` (none for none).
std::optional<DbRefreshToken> valid_access_token(const RefreshTokenPersistence& persistence,
                                                 std::optional<std::string_view> token,
                                                 const std::optional<std::string>& resource = std::nullopt);

inline constexpr std::int64_t kCleanupIntervalMs = 43'200'000;
inline constexpr std::string_view kCleanupDescription = "Cleanup expired OAuth2 refresh tokens";

// Schedules the deletion of expired refresh tokens in the current job pool: at once, then 12
// hours after each run ends. A failed run is logged as an error and the next one still comes.
void init_cleanup(std::shared_ptr<const RefreshTokenPersistence> persistence);

}  // namespace veltarion::features::security::oauth2::token_persistence
