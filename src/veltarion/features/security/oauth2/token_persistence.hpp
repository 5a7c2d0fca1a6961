#pragma once

// Self-describing access tokens: a fixed prefix and a 32-byte payload (user, account, expiry,
// 16 random bytes) in unpadded URL-safe Base64, so whoever holds a token can read whom it is
// for without a lookup.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veltarion::features::security::oauth2::token_persistence {

// Three lower-case letters and an underscore; every access token starts with it.
inline constexpr std::string_view kAccessTokenPrefix = "vxa_";
// The grace period added to a token's expiry, for clock skew between machines.
inline constexpr std::int64_t kExpiryLeniencySeconds = 300;

struct AccessTokenInfo {
  std::int32_t user_id = 0;
  std::optional<std::int32_t> account_id;  // absent when the payload holds 0
  std::int64_t expires_at = 0;             // seconds since the epoch
  friend bool operator==(const AccessTokenInfo&, const AccessTokenInfo&) = default;
};

// Throws std::overflow_error when an id lies outside the signed 32-bit range.
std::string new_access_token(std::int64_t user_id, std::optional<std::int64_t> account_id,
                             std::int64_t expires_epoch);

// Nothing for anything that is not a well-formed token; never throws.
std::optional<AccessTokenInfo> access_token_info(std::optional<std::string_view> token);

// True once the current second is past expires-at plus the leniency; throws std::overflow_error
// when that sum does not fit in 64 bits.
bool access_token_expired(const AccessTokenInfo& info);
bool access_token_expired(const AccessTokenInfo& info, std::int64_t now_seconds);

// A shape test only: the prefix, without decoding the rest.
bool oauth2_access_token(std::optional<std::string_view> token);

}  // namespace veltarion::features::security::oauth2::token_persistence
