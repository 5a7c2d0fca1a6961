/*
 * Makes and checks URL-safe text tokens built on HMAC-SHA256 or random bytes. The validators
 * decode a token, compute the HMAC again from the value and secret, and compare raw bytes in
 * constant time, so padding in the text makes no difference. TotpSeq uses the same HMAC over a
 * time-step counter.
 */
#include "veltarion/features/security/tokens.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <chrono>
#include <stdexcept>

#include <spdlog/spdlog.h>

#include "veltarion/util/encodings.hpp"

namespace veltarion::features::security::tokens {

namespace {

// CRYPTO_memcmp reads the same number of bytes from both sides, so lengths must be equal before it
// runs.
bool equal_constant_time(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// The URL-safe decoder with its padding made optional.
std::string decode_b64u(std::string_view text) {
  while (!text.empty() && text.back() == '=') text.remove_suffix(1);
  return util::b64u_decode(text);
}

}  // namespace

std::string b64_random_token() { return util::b64_urlsafe(secure_random_bytes(32)); }

std::string b64_token(const std::optional<std::string>& value, std::string_view secret) {
  if (!value) throw std::invalid_argument("Unsalted HMAC token requires that you supply a value to HMAC!");
  return util::b64_urlsafe(hmac_sha256(secret, *value));
}

// Absent arguments and undecodable text give false, unlike valid_b64_salted_token, which throws
// for the latter.
bool valid_b64_token(const std::optional<std::string>& token, const std::optional<std::string>& value,
                     std::string_view secret) {
  if (!token || !value) return false;
  const auto bytes = b64_to_bytes(*token);
  if (!bytes) return false;
  return equal_constant_time(hmac_sha256(secret, *value), *bytes);
}

// The salt travels at the end of the token because validation needs it to repeat the HMAC.
std::string b64_salted_token(const std::optional<std::string>& value, std::string_view secret) {
  const std::string salt = secure_random_bytes(4);
  const std::string mac = hmac_sha256(secret, value.value_or("") + salt);
  return util::b64_urlsafe(mac + salt);
}

bool valid_b64_salted_token(const std::optional<std::string>& token, const std::optional<std::string>& value,
                            std::string_view secret) {
  if (!token || !value) return false;
  const std::string bytes = decode_b64u(*token);
  // Must precede the substr below, which throws std::out_of_range when its start lies past the
  // end.
  if (bytes.size() < 32) throw std::invalid_argument("Salted token is shorter than its HMAC");
  std::string salt = bytes.substr(32, 4);
  salt.resize(4, '\0');
  return equal_constant_time(hmac_sha256(secret, *value + salt), std::string_view(bytes).substr(0, 32));
}

// The step is fixed here and does not advance while the object lives: 90500 ms gives step 3.
TotpSeq::TotpSeq(std::string key, std::int64_t now_ms) : key_(std::move(key)), t0_(now_ms / kTimeStepMs) {}

std::string TotpSeq::at(std::int64_t back) const {
  const auto step = static_cast<std::uint64_t>(t0_ - back);
  std::string counter(8, '\0');
  // Writes the step as 8 bytes, highest first: step 258 ends in the bytes 1 and 2. The unsigned
  // type keeps the shifts free of sign extension.
  for (int i = 0; i < 8; ++i) counter[7 - i] = static_cast<char>((step >> (8 * i)) & 0xff);
  return util::b64_urlsafe(hmac_sha256(key_, counter));
}

TotpSeq b64_totp_seq_bytes(std::string key) {
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  return TotpSeq(std::move(key), now);
}

TotpSeq b64_totp_seq(std::string_view secret_b64) { return b64_totp_seq_bytes(decode_b64u(secret_b64)); }

std::optional<std::string> b64_to_bytes(std::string_view data) {
  try {
    return decode_b64u(data);
  } catch (const std::exception& e) {
    spdlog::warn("Cannot decode base64 bytes array: {}", e.what());
    return std::nullopt;
  }
}

}  // namespace veltarion::features::security::tokens
