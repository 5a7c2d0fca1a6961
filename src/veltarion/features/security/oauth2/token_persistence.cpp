/*
 * Packs user, account, expiry and random bytes into a fixed 32-byte payload behind a text prefix,
 * and reads them back. new_access_token and access_token_info share the offsets 0, 4, 8 and 16 and
 * the big-endian order, so they must change together. Decoding shows only what a token claims;
 * access_token_owner is what compares it with a stored hash.
 */
#include "veltarion/features/security/oauth2/token_persistence.hpp"

#include <spdlog/spdlog.h>

#include <chrono>
#include <limits>
#include <stdexcept>

#include "veltarion/util/encodings.hpp"

namespace veltarion::features::security::oauth2::token_persistence {
namespace {

constexpr std::size_t kPayloadSize = 32;

std::int32_t checked_i32(std::int64_t v, const char* what) {
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
    throw std::overflow_error(std::string(what) + " out of range: " + std::to_string(v));
  return static_cast<std::int32_t>(v);
}

// Most significant byte first: 258 at width 4 becomes the bytes 0, 0, 1, 2. The caller must have
// sized the string already, as nothing is appended.
void put_be(std::string& out, std::size_t at, std::uint64_t v, int width) {
  for (int i = 0; i < width; ++i) out[at + i] = static_cast<char>((v >> (8 * (width - 1 - i))) & 0xFF);
}

std::uint64_t get_be(std::string_view in, std::size_t at, int width) {
  std::uint64_t v = 0;
  // The cast to unsigned char matters where char is signed: byte 0xFF would otherwise widen to -1
  // and overwrite the higher bits already gathered.
  for (int i = 0; i < width; ++i) v = (v << 8) | static_cast<unsigned char>(in[at + i]);
  return v;
}

}  // namespace

std::string new_access_token(std::int64_t user_id, std::optional<std::int64_t> account_id,
                             std::int64_t expires_epoch) {
  std::string payload(kPayloadSize, '\0');
  put_be(payload, 0, static_cast<std::uint32_t>(checked_i32(user_id, "user-id")), 4);
  // An absent account is written as 0, so account id 0 itself would read back as absent.
  put_be(payload, 4, static_cast<std::uint32_t>(checked_i32(account_id.value_or(0), "account-id")), 4);
  put_be(payload, 8, static_cast<std::uint64_t>(expires_epoch), 8);
  payload.replace(16, 16, util::secure_random_bytes(16));
  return std::string(kAccessTokenPrefix) + util::b64_urlsafe(payload);
}

std::optional<AccessTokenInfo> access_token_info(std::optional<std::string_view> token) {
  if (!token || token->substr(0, kAccessTokenPrefix.size()) != kAccessTokenPrefix) return std::nullopt;
  try {
    const std::string payload = util::b64u_decode(token->substr(kAccessTokenPrefix.size()));
    if (payload.size() != kPayloadSize) return std::nullopt;
    AccessTokenInfo info;
    // Narrowing to 32 bits before the signed cast restores negative ids: 0xFFFFFFFF becomes -1,
    // not 4294967295.
    info.user_id = static_cast<std::int32_t>(static_cast<std::uint32_t>(get_be(payload, 0, 4)));
    const auto account = static_cast<std::int32_t>(static_cast<std::uint32_t>(get_be(payload, 4, 4)));
    if (account != 0) info.account_id = account;
    info.expires_at = static_cast<std::int64_t>(get_be(payload, 8, 8));
    return info;
  } catch (const std::exception& e) {
    spdlog::debug("Couldn't decode access token {}", e.what());
    return std::nullopt;
  }
}

bool access_token_expired(const AccessTokenInfo& info, std::int64_t now_seconds) {
  std::int64_t limit = 0;
  if (__builtin_add_overflow(info.expires_at, kExpiryLeniencySeconds, &limit))
    throw std::overflow_error("integer overflow");
  // The limit itself still counts as live: with an expiry of 1000 the limit is 1300, so second
  // 1300 passes and 1301 is expired.
  return now_seconds > limit;
}

bool access_token_expired(const AccessTokenInfo& info) {
  using namespace std::chrono;
  const auto now_ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  return access_token_expired(info, now_ms / 1000);
}

bool oauth2_access_token(std::optional<std::string_view> token) {
  return token && token->substr(0, kAccessTokenPrefix.size()) == kAccessTokenPrefix;
}

}  // namespace veltarion::features::security::oauth2::token_persistence
