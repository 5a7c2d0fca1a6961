#pragma once

// Encryption of the two secrets of an OAuth session (access and refresh token) for the credential
// slot files: a compact JWE with direct key use and AES-256-GCM, under a key derived with
// HKDF-SHA256 from the per-installation key material. Pure functions; any thread may call them.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "veltarion/util/json.hpp"
#include "veltarion/util/call_stack.hpp"

namespace veltarion::devtools::auth::credential_crypto {

// Anything that cannot be decrypted: wrong shape, bad Base64url, wrong key, altered bytes, or a
// plaintext that is not a JSON object. Never carries secret material in its message.
class CryptoError : public std::runtime_error, public veltarion::util::WithCallStack {
 public:
  using std::runtime_error::runtime_error;
};

struct Secrets {
  std::optional<std::string> access_token;
  std::optional<std::string> refresh_token;
};

// 32 bytes from the secure random source.
std::string generate_key();

// Compact JWE text; fresh initialisation vector on every call.
std::string encrypt_secrets(std::string_view install_key, const Secrets& secrets);

// The members of the decrypted JSON object (normally "access-token" and "refresh-token", null
// for an absent token), or nothing for an absent or empty text; CryptoError otherwise.
std::optional<util::Json> decrypt_secrets(std::string_view install_key, const std::optional<std::string>& text);

namespace detail {
// Changing either constant makes every stored slot unreadable.
inline constexpr std::string_view kHkdfInfo = "veltarion-cli-credential-storage-v1";
inline constexpr std::string_view kProtectedHeader = R"({"alg":"dir","enc":"A256GCM"})";
// The 32-byte content key; derived afresh on every call.
std::string derive_encryption_key(std::string_view install_key);
}  // namespace detail

}  // namespace veltarion::devtools::auth::credential_crypto
