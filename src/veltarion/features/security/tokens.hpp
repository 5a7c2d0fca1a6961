#pragma once

// Short tokens that are safe in URLs and as identifiers: random tokens, keyed hashes of a value
// (repeatable), keyed hashes with a random salt, and time-step tokens. Every token is the
// URL-safe Base64 text (no padding) of its bytes; keys and values are used as their bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "veltarion/util/encodings.hpp"

namespace veltarion::features::security::tokens {

// 32 bytes from the secure random source (43 characters).
std::string b64_random_token();

// HMAC-SHA256(secret, value), 43 characters. Throws std::invalid_argument for an absent value.
std::string b64_token(const std::optional<std::string>& value, std::string_view secret);
bool valid_b64_token(const std::optional<std::string>& token, const std::optional<std::string>& value,
                     std::string_view secret);

// HMAC-SHA256(secret, value + salt) followed by the 4-byte salt, 48 characters; an absent value
// hashes the salt alone.
std::string b64_salted_token(const std::optional<std::string>& value, std::string_view secret);
// Throws for text that does not decode or decodes to fewer than 32 bytes.
bool valid_b64_salted_token(const std::optional<std::string>& token, const std::optional<std::string>& value,
                            std::string_view secret);

// Time-step tokens, newest first: token(t0), token(t0 - 1), ... where t0 is the 30-second step
// of the moment the sequence was made. Each element is computed when asked for.
class TotpSeq {
 public:
  // `key` is the key bytes themselves.
  TotpSeq(std::string key, std::int64_t now_ms);
  // The token `back` steps before the first one.
  std::string at(std::int64_t back) const;
  std::int64_t first_step() const { return t0_; }

 private:
  std::string key_;
  std::int64_t t0_;
};
inline constexpr std::int64_t kTimeStepMs = 30000;
TotpSeq b64_totp_seq_bytes(std::string key);
// Text secrets are URL-safe Base64 of the key; text that does not decode throws.
TotpSeq b64_totp_seq(std::string_view secret_b64);

// URL-safe Base64 (padding optional) to bytes; absent, with a warning, when it does not decode.
std::optional<std::string> b64_to_bytes(std::string_view data);

using util::hmac_sha256;
using util::secure_random_bytes;

}  // namespace veltarion::features::security::tokens
