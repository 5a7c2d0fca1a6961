/*
 * Makes and decodes refresh tokens, and turns secrets into salted hash texts that can be checked
 * later. new_token and token_info are the two directions of one encoding, and hash_secret and
 * verify_secret the two ends of one text format, so a change to one half of a pair needs the
 * matching change in the other. match_db_token joins the expiry test with verify_secret for one
 * stored record. The shared state is a process-wide iteration count, which hasher_options copies
 * out for callers that pass no options.
 */
#include "veltarion/features/security/oauth2/refresh_tokens.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <charconv>
#include <stdexcept>

#include "veltarion/util/encodings.hpp"

namespace veltarion::features::security::oauth2::token_persistence {
namespace {

constexpr std::size_t kRandomBytes = 24;

// Relaxed access is enough because the count is a lone number: no other data is published through
// it.
std::atomic<int> g_hash_iterations{kDefaultHashIterations};

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Two digits make one byte, high digit first, in either letter case: "4a" gives 4 * 16 + 10 = 74.
// An odd length or a foreign character gives nothing, while empty text gives an empty string,
// which the caller must judge for itself.
std::optional<std::string> unhex(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::string out(text.size() / 2, '\0');
  for (std::size_t i = 0; i < out.size(); ++i) {
    const int hi = hex_digit(text[2 * i]);
    const int lo = hex_digit(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out[i] = static_cast<char>(hi * 16 + lo);
  }
  return out;
}

// The caller picks the output length: hash_secret asks for kHashKeyBytes, verify_secret for as
// many bytes as the stored key has.
std::string pbkdf2_sha512(std::string_view plain, std::string_view salt, int iterations, std::size_t key_bytes) {
  std::string key(key_bytes, '\0');
  if (PKCS5_PBKDF2_HMAC(plain.data(), static_cast<int>(plain.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                        iterations, EVP_sha512(), static_cast<int>(key.size()),
                        reinterpret_cast<unsigned char*>(key.data())) != 1) {
    throw std::runtime_error("PBKDF2 key derivation failed");
  }
  return key;
}

[[noreturn]] void not_a_hash(const char* why) {
  throw std::invalid_argument(std::string("The stored hash is not a PBKDF2 hash text: ") + why);
}

}  // namespace

std::string new_token(std::int64_t user_id) {
  veltarion::util::Json record = veltarion::util::Json::object();
  record["id"] = user_id;
  // 24 is a multiple of 3, so the inner Base64 is 32 characters with no padding.
  record["rand"] = util::b64(util::secure_random_bytes(kRandomBytes));
  return util::b64_urlsafe(util::generate_string(record));
}

std::optional<TokenInfo> token_info(std::string_view token) {
  // The warning names the kind of fault only: the text may be a real secret with one
  // character changed.
  const char* fault = nullptr;
  std::string text;
  try {
    text = util::b64u_decode(token);
  } catch (const std::exception&) {
    fault = "(not URL-safe Base64)";
  }
  veltarion::util::Json parsed;
  if (!fault) {
    try {
      parsed = util::parse_string(text);
    } catch (const std::exception&) {
      fault = "(not JSON)";
    }
  }
  if (!fault && !parsed.is_object() && !parsed.is_array() && !parsed.is_null()) fault = "(not a JSON object)";
  if (fault) {
    spdlog::warn("Couldn't decode refresh token {}", fault);
    return std::nullopt;
  }
  TokenInfo info;
  if (parsed.is_object()) {
    if (auto it = parsed.find("id"); it != parsed.end()) info.id = *it;
    if (auto it = parsed.find("rand"); it != parsed.end()) info.rand = *it;
  }
  return info;
}

bool refresh_token(std::string_view token) {
  const auto info = token_info(token);
  return info && info->id && info->rand;
}

HasherOptions hasher_options() {
  HasherOptions options;
  options.iterations = g_hash_iterations.load(std::memory_order_relaxed);
  return options;
}

void set_hash_iterations(int iterations) {
  if (iterations < 1) throw std::invalid_argument("The hash iteration count must be at least 1");
  g_hash_iterations.store(iterations, std::memory_order_relaxed);
}

// The salt differs from call to call, so hashing one secret twice gives two texts. A stored hash
// can therefore be checked with verify_secret but not searched for by value.
std::string hash_secret(std::string_view plain, const HasherOptions& options) {
  if (options.algorithm != kHashAlgorithm) throw std::invalid_argument("Unknown hash algorithm");
  if (options.iterations < 1) throw std::invalid_argument("The hash iteration count must be at least 1");
  const std::string salt = util::secure_random_bytes(kHashSaltBytes);
  const std::string key = pbkdf2_sha512(plain, salt, options.iterations, kHashKeyBytes);
  return std::string(kHashAlgorithm) + "$" + util::hex(salt) + "$" + std::to_string(options.iterations) + "$" +
         util::hex(key);
}

Verification verify_secret(std::string_view plain, std::string_view hashed, const HasherOptions& options) {
  std::string_view parts[4];
  std::size_t count = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = hashed.find('$', start);
    // Tested before the field is stored, so a fifth one is never written past the array:
    // "a$b$c$d$e" throws here on the fifth pass.
    if (count == 4) not_a_hash("more than four fields");
    parts[count++] = hashed.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  if (count != 4) not_a_hash("fewer than four fields");
  if (parts[0] != kHashAlgorithm) not_a_hash("unknown algorithm");
  const auto salt = unhex(parts[1]);
  const auto key = unhex(parts[3]);
  // An empty key has to be refused because a comparison of zero bytes finds no difference.
  if (!salt || !key || key->empty()) not_a_hash("bad hexadecimal digits");
  int iterations = 0;
  const auto [end, ec] = std::from_chars(parts[2].data(), parts[2].data() + parts[2].size(), iterations);
  // from_chars stops at the first character that is no digit, so "10x" yields 10; the test on the
  // end pointer is what refuses it.
  if (ec != std::errc() || end != parts[2].data() + parts[2].size() || iterations < 1) {
    not_a_hash("bad iteration count");
  }
  // Deriving as many bytes as the stored key has gives the comparison two buffers of equal size.
  const std::string derived = pbkdf2_sha512(plain, *salt, iterations, key->size());
  Verification v;
  v.valid = CRYPTO_memcmp(derived.data(), key->data(), key->size()) == 0;
  // A hash made with count 1 while the options say 5 sets both flags for the right secret; a wrong
  // secret leaves both false.
  v.update = v.valid && iterations != options.iterations;
  return v;
}

bool active(const DbRefreshToken& token, TimePoint now) { return now < token.expires_at; }

MatchResult match_db_token(std::string_view plain, const DbRefreshToken& token, TimePoint now) {
  MatchResult result{token, false, false};
  // This calls the expiry function, not the record's flag of the same name, so a retired record
  // can still match. Expired records leave before the hash is needed, so one without a hash is a
  // plain mismatch, not an exception.
  if (!active(token, now)) return result;
  if (!token.hashed) throw std::invalid_argument("The stored refresh token has no hash");
  const Verification v = verify_secret(plain, *token.hashed);
  result.valid = v.valid;
  result.update = v.update;
  return result;
}

}  // namespace veltarion::features::security::oauth2::token_persistence
