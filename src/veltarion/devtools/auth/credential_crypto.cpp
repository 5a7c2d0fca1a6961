/*
 * Seals the session's two tokens into one text of five dot-separated parts and opens such a text
 * again. Both directions derive the content key from the install key, set up the cipher through
 * new_gcm and feed in the encoded header as authenticated data, so a change to any of these must
 * be made on both sides. Encryption reads the tag after the final step, whereas decryption has to
 * supply it before that step, whose result decides whether the plaintext may be used. The derived
 * key is wiped once the cipher context has taken it over.
 */
#include "veltarion/devtools/auth/credential_crypto.hpp"

#include <memory>
#include <vector>

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include "veltarion/util/encodings.hpp"

namespace veltarion::devtools::auth::credential_crypto {

namespace {

constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kIvBytes = 12;
constexpr std::size_t kTagBytes = 16;

// Both overloads reinterpret the bytes without copying, so the pointer lasts only as long as the
// string's buffer stays in place.
const unsigned char* u8(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }
unsigned char* u8(std::string& s) { return reinterpret_cast<unsigned char*>(s.data()); }

struct CipherCtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

// The key must be exactly 32 bytes, since OpenSSL reads that many without being told a length. The
// context frees itself when a step throws.
CipherCtx new_gcm(std::string_view key, std::string_view iv, bool encrypt) {
  CipherCtx ctx(EVP_CIPHER_CTX_new());
  if (!ctx) throw CryptoError("Cannot create a cipher context");
  auto init = encrypt ? EVP_EncryptInit_ex : EVP_DecryptInit_ex;
  // Three steps in a fixed order: choose the cipher, set the IV length, then load key and IV.
  // Loading the IV first would read it with the default length.
  if (init(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(iv.size()), nullptr) != 1 ||
      init(ctx.get(), nullptr, nullptr, u8(key), u8(iv)) != 1) {
    throw CryptoError("Cannot initialise AES-256-GCM");
  }
  return ctx;
}

const std::string& encoded_header() {
  static const std::string header = util::b64_urlsafe(detail::kProtectedHeader);
  return header;
}

// Translates the decoder's exception, so callers of decrypt_secrets meet a CryptoError for bad
// Base64url as for the other failures.
std::string b64u_part(std::string_view part) {
  try {
    return util::b64u_decode(part);
  } catch (const util::DecodingError&) {
    throw CryptoError("Encrypted secrets are not valid Base64url");
  }
}

}  // namespace

namespace detail {

// Deterministic: the same install key gives the same content key, which is what lets a later run
// open a stored slot.
std::string derive_encryption_key(std::string_view install_key) {
  EVP_KDF* kdf = EVP_KDF_fetch(nullptr, "HKDF", nullptr);
  if (kdf == nullptr) throw CryptoError("HKDF is not available");
  EVP_KDF_CTX* ctx = EVP_KDF_CTX_new(kdf);
  // The context holds its own reference to the algorithm, so this one can be released at once,
  // before the null check, without leaking on either path.
  EVP_KDF_free(kdf);
  if (ctx == nullptr) throw CryptoError("Cannot create an HKDF context");
  std::string digest = "SHA256";
  // OSSL_PARAM takes non-const pointers, hence the local copies; they have to live until the
  // derivation has run. This one holds key material and is wiped below.
  std::string ikm(install_key);
  std::string info(kHkdfInfo);
  // An empty salt is the RFC's default of hash-length zero bytes.
  OSSL_PARAM params[] = {
      OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest.data(), 0),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, ikm.data(), ikm.size()),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, info.data(), info.size()),
      OSSL_PARAM_construct_end()};
  std::string out(kKeyBytes, '\0');
  int ok = EVP_KDF_derive(ctx, u8(out), out.size(), params);
  EVP_KDF_CTX_free(ctx);
  OPENSSL_cleanse(ikm.data(), ikm.size());
  if (ok != 1) throw CryptoError("HKDF derivation failed");
  return out;
}

}  // namespace detail

std::string generate_key() { return util::secure_random_bytes(kKeyBytes); }

std::string encrypt_secrets(std::string_view install_key, const Secrets& secrets) {
  std::string key = detail::derive_encryption_key(install_key);
  util::Json plain = util::Json::object();
  // An absent token is written as null, so both members are present in the plaintext and a reader
  // can tell "no token" from a damaged record.
  plain["access-token"] = secrets.access_token ? util::Json(*secrets.access_token) : util::Json(nullptr);
  plain["refresh-token"] = secrets.refresh_token ? util::Json(*secrets.refresh_token) : util::Json(nullptr);
  std::string plaintext = plain.dump();
  // GCM must not see the same IV twice under one key, and the derived key is the same on every
  // call, so a new random IV is drawn each time.
  std::string iv = util::secure_random_bytes(kIvBytes);
  const std::string& aad = encoded_header();

  CipherCtx ctx = new_gcm(key, iv, true);
  OPENSSL_cleanse(key.data(), key.size());
  int len = 0;
  std::string cipher(plaintext.size() + kTagBytes, '\0');
  // A null output buffer marks the input as authenticated data. It must go in before the
  // plaintext; the length it reports is overwritten by the second call.
  if (EVP_EncryptUpdate(ctx.get(), nullptr, &len, u8(aad), static_cast<int>(aad.size())) != 1 ||
      EVP_EncryptUpdate(ctx.get(), u8(cipher), &len, u8(plaintext), static_cast<int>(plaintext.size())) != 1) {
    throw CryptoError("AES-256-GCM encryption failed");
  }
  int total = len;
  if (EVP_EncryptFinal_ex(ctx.get(), u8(cipher) + total, &len) != 1) throw CryptoError("AES-256-GCM encryption failed");
  total += len;
  // GCM adds no padding, so the ciphertext is as long as the plaintext: 50 bytes get a 66-byte
  // buffer, which is cut back to 50 here.
  cipher.resize(static_cast<std::size_t>(total));
  std::string tag(kTagBytes, '\0');
  if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagBytes), tag.data()) != 1) {
    throw CryptoError("AES-256-GCM encryption failed");
  }
  OPENSSL_cleanse(plaintext.data(), plaintext.size());
  // The two adjacent dots enclose the empty encrypted-key part, as the key is used directly. They
  // keep the count at the five parts decrypt_secrets expects.
  return aad + ".." + util::b64_urlsafe(iv) + "." + util::b64_urlsafe(cipher) + "." + util::b64_urlsafe(tag);
}

std::optional<util::Json> decrypt_secrets(std::string_view install_key, const std::optional<std::string>& text) {
  // Returns before any key derivation, so a slot without secrets is not an error.
  if (!text || text->empty()) return std::nullopt;
  std::string key = detail::derive_encryption_key(install_key);

  std::vector<std::string_view> parts;
  std::string_view rest = *text;
  // Empty parts are kept: "h..i.c.t" gives "h", "", "i", "c", "t". The text after the last dot is
  // added below the loop. The views point into the caller's text.
  for (std::size_t dot; (dot = rest.find('.')) != std::string_view::npos;) {
    parts.push_back(rest.substr(0, dot));
    rest.remove_prefix(dot + 1);
  }
  parts.push_back(rest);
  if (parts.size() != 5) throw CryptoError("Encrypted secrets do not have five parts");
  // The algorithm pair is fixed; the header only enters as authenticated data, so an altered
  // header fails the tag check.
  b64u_part(parts[0]);
  b64u_part(parts[1]);
  std::string iv = b64u_part(parts[2]);
  std::string cipher = b64u_part(parts[3]);
  std::string tag = b64u_part(parts[4]);
  // The tag must have its full 16 bytes, since GCM itself would also accept a shorter one. The IV
  // may have any length but zero, because new_gcm sets the length from it.
  if (iv.empty() || tag.size() != kTagBytes) throw CryptoError("Encrypted secrets are malformed");

  CipherCtx ctx = new_gcm(key, iv, false);
  OPENSSL_cleanse(key.data(), key.size());
  int len = 0;
  std::string plain(cipher.size() + kTagBytes, '\0');
  // The header is authenticated in its encoded form, exactly as received, to match what
  // encrypt_secrets fed in.
  if (EVP_DecryptUpdate(ctx.get(), nullptr, &len, u8(parts[0]), static_cast<int>(parts[0].size())) != 1 ||
      EVP_DecryptUpdate(ctx.get(), u8(plain), &len, u8(cipher), static_cast<int>(cipher.size())) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagBytes), tag.data()) != 1) {
    throw CryptoError("Could not decrypt secrets");
  }
  int total = len;
  // The tag is compared only here. Until this succeeds the bytes in the buffer are unverified, so
  // a failure wipes them and returns none of them.
  if (EVP_DecryptFinal_ex(ctx.get(), u8(plain) + total, &len) != 1) {
    OPENSSL_cleanse(plain.data(), plain.size());
    throw CryptoError("Could not decrypt secrets");
  }
  total += len;
  plain.resize(static_cast<std::size_t>(total));
  util::Json result;
  try {
    result = util::parse_string(plain);
  } catch (const std::exception&) {
    OPENSSL_cleanse(plain.data(), plain.size());
    throw CryptoError("Decrypted secrets are not JSON");
  }
  OPENSSL_cleanse(plain.data(), plain.size());
  // Valid JSON of another kind, such as an array, is refused, so callers can look up members
  // directly.
  if (!result.is_object()) throw CryptoError("Decrypted secrets are not a JSON object");
  return result;
}

}  // namespace veltarion::devtools::auth::credential_crypto
