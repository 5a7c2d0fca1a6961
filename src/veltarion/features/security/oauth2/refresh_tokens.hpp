#pragma once

// Refresh tokens: the secret a client trades for new tokens, its stored record and the hashing
// that keeps every secret out of the store. A refresh token is URL-safe Base64 (no padding) of
// the compact JSON text {"id":<user id>,"rand":"<24 random bytes in standard Base64>"}; the
// store keeps only salted PBKDF2-HMAC-SHA512 hashes of it and of the access token issued with
// it, as "pbkdf2+sha512$<salt hex>$<iterations>$<key hex>".

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "veltarion/util/json.hpp"
#include "veltarion/util/sql/statements.hpp"

namespace veltarion::features::security::oauth2::token_persistence {

using TimePoint = std::chrono::system_clock::time_point;

// The members of a decoded refresh token, each only when the JSON object has it (of any JSON
// type: nothing checks the values here).
struct TokenInfo {
  std::optional<veltarion::util::Json> id;
  std::optional<veltarion::util::Json> rand;
  friend bool operator==(const TokenInfo&, const TokenInfo&) = default;
};

// A new refresh token for the user, from 24 fresh secure random bytes.
std::string new_token(std::int64_t user_id);
// Nothing for a text that is not URL-safe Base64 of a JSON object (a JSON array or null gives
// an empty record); such a failure logs the warning "Couldn't decode refresh token" with the
// kind of fault only, never any of the input. Never throws.
std::optional<TokenInfo> token_info(std::string_view token);
// A token whose decoding has both members; verifies nothing.
bool refresh_token(std::string_view token);

inline constexpr std::string_view kHashAlgorithm = "pbkdf2+sha512";
inline constexpr int kDefaultHashIterations = 1;
inline constexpr std::size_t kHashSaltBytes = 12;
inline constexpr std::size_t kHashKeyBytes = 64;

struct HasherOptions {
  std::string_view algorithm = kHashAlgorithm;
  int iterations = kDefaultHashIterations;
};

// The hashing settings in force. The iteration count is a process-wide setting (default 1);
// hashes keep the count they were made with, so changing it never locks out stored tokens.
HasherOptions hasher_options();
// Throws std::invalid_argument for a count below 1.
void set_hash_iterations(int iterations);

// A fresh salt and the configured count.
std::string hash_secret(std::string_view plain, const HasherOptions& options = hasher_options());

struct Verification {
  bool valid = false;
  // Verified, and made with another iteration count than the configured one.
  bool update = false;
};
// Checks `plain` against a hash text with the salt, count and algorithm the text carries,
// comparing keys in constant time. A text that is not such a hash throws
// std::invalid_argument (whose message repeats none of it).
Verification verify_secret(std::string_view plain, std::string_view hashed,
                           const HasherOptions& options = hasher_options());

// One stored refresh token (one row of oauth2_refresh_tokens).
struct DbRefreshToken {
  std::optional<std::int64_t> id;  // absent until stored
  std::int64_t user_id = 0;
  std::string client_id;
  std::optional<std::int64_t> account_id;
  std::optional<std::string> scopes;
  std::optional<std::string> resource;
  TimePoint expires_at{};
  // Absent only in a row that some other writer stored without one; verification refuses it.
  std::optional<std::string> hashed;
  bool active = true;
  std::optional<std::string> access_token_hashed;
  std::optional<TimePoint> access_token_expires_at;
  std::optional<TimePoint> used_at;
  // Columns of the table beyond the ones above, under their kebab-case names.
  std::vector<std::pair<std::string, veltarion::util::sql::Scalar>> further;

  friend bool operator==(const DbRefreshToken&, const DbRefreshToken&) = default;
};

// The record's refresh token is unexpired: the current instant lies strictly before
// expires-at. The active flag is not looked at.
bool active(const DbRefreshToken& token, TimePoint now = std::chrono::system_clock::now());

struct MatchResult {
  DbRefreshToken token;
  bool valid = false;
  bool update = false;
};
// An expired record never matches and costs no hashing; otherwise `plain` is verified against
// the record's hash.
MatchResult match_db_token(std::string_view plain, const DbRefreshToken& token,
                           TimePoint now = std::chrono::system_clock::now());

}  // namespace veltarion::features::security::oauth2::token_persistence
