/*
 * Holds the stored form of the OAuth secrets to a fixed format and checks that damaged text is
 * rejected. A key is derived from the key material, and the tokens are encrypted as JSON into five
 * parts joined by dots: header, an empty key part, IV, ciphertext and tag. A fixed key with a
 * known text guards compatibility with sessions already stored, while freshly generated keys cover
 * the round trip. The altered cases start from the known text, so they depend on the fixed key
 * too.
 */
#include "veltarion/devtools/auth/credential_crypto.hpp"

#include <gtest/gtest.h>

#include "veltarion/util/encodings.hpp"

namespace {

namespace cc = veltarion::devtools::auth::credential_crypto;
using veltarion::util::Json;

// The bytes run from 0 to 31, so the key begins with a NUL and has to be handled by length, not as
// a C string. Being fixed, it makes the derived key and the golden text reproducible.
std::string counting_key() {
  std::string key;
  for (int i = 0; i < 32; ++i) key.push_back(static_cast<char>(i));
  return key;
}

// Produced by an independent HKDF-SHA256 and AES-256-GCM: stored sessions stay readable only while
// the derivation label, the header and the layout stay exactly as they are.
constexpr const char* kGoldenSecrets =
    "eyJhbGciOiJkaXIiLCJlbmMiOiJBMjU2R0NNIn0..ZGVmZ2hpamtsbW5v."
    "XP_bdV0DitDLOmZm-VAe3huaKlOA4U3pxylnFzer0YbZDt8iYPRcXJRIZnk.05eq3TX_D1o3xVqAwetzlg";

// Empty parts are kept, so "a..b" gives "a", "" and "b". The empty key part therefore still counts
// towards the five parts, and `join` restores the text exactly.
std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t dot; (dot = text.find('.', start)) != std::string::npos; start = dot + 1) {
    parts.push_back(text.substr(start, dot - start));
  }
  parts.push_back(text.substr(start));
  return parts;
}

std::string join(const std::vector<std::string>& parts) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? "." : "") + parts[i];
  return out;
}

TEST(CredentialCrypto, FrozenDerivationLabelHeaderAndLayout) {
  EXPECT_EQ(cc::detail::kHkdfInfo.size(), 35u);
  EXPECT_EQ(cc::detail::kHkdfInfo, "veltarion-cli-credential-storage-v1");
  EXPECT_EQ(cc::detail::kProtectedHeader, R"({"alg":"dir","enc":"A256GCM"})");
  EXPECT_EQ(veltarion::util::hex(cc::detail::derive_encryption_key(counting_key())),
            "28ea0eb78eeda5646f002cb75a7e34c6247d1acdc4b8d5137356149ca52c475b");
  // Key material of any length is accepted and still gives a 32-byte key.
  EXPECT_EQ(veltarion::util::hex(cc::detail::derive_encryption_key(std::string("\x01\x02", 2))),
            "bafbaff4734d06535301bce6e67f7c57c87fd4923298b35fb3796f7b13b6af24");

  auto golden = cc::decrypt_secrets(counting_key(), std::string(kGoldenSecrets));
  ASSERT_TRUE(golden);
  EXPECT_EQ(golden->dump(), R"({"access-token":"at-1","refresh-token":null})");
}

TEST(CredentialCrypto, RoundTripWithFreshIvAndEmptyKeyPart) {
  const std::string key = cc::generate_key();
  ASSERT_EQ(key.size(), 32u);
  const cc::Secrets secrets{"access-1", "refresh-1"};
  // The same key and secrets are encrypted twice; the texts must differ because each call takes a
  // new IV, and reusing one under the same key would break AES-GCM.
  const std::string a = cc::encrypt_secrets(key, secrets);
  const std::string b = cc::encrypt_secrets(key, secrets);
  EXPECT_NE(a, b);
  for (const auto& text : {a, b}) {
    auto parts = split(text);
    ASSERT_EQ(parts.size(), 5u);
    EXPECT_EQ(veltarion::util::b64u_decode(parts[0]), cc::detail::kProtectedHeader);
    EXPECT_TRUE(parts[1].empty());
    EXPECT_EQ(veltarion::util::b64u_decode(parts[2]).size(), 12u);
    EXPECT_EQ(veltarion::util::b64u_decode(parts[4]).size(), 16u);
    EXPECT_EQ(text.find("access-1"), std::string::npos);
    auto back = cc::decrypt_secrets(key, text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->dump(), R"({"access-token":"access-1","refresh-token":"refresh-1"})");
  }
}

TEST(CredentialCrypto, AbsentTokensAreNullAndNoTextIsNothing) {
  const std::string key = cc::generate_key();
  // An absent token is written as an explicit null, so both keys are present after decryption.
  // Absent or empty text, by contrast, gives no result instead of an error.
  auto back = cc::decrypt_secrets(key, cc::encrypt_secrets(key, {"only-access", std::nullopt}));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->dump(), R"({"access-token":"only-access","refresh-token":null})");
  EXPECT_FALSE(cc::decrypt_secrets(key, std::nullopt));
  EXPECT_FALSE(cc::decrypt_secrets(key, std::string()));
  // Nothing is derived for no text, so even unusable key material passes.
  EXPECT_FALSE(cc::decrypt_secrets("", std::string()));
}

TEST(CredentialCrypto, AnythingAlteredOrMalformedFails) {
  const std::string key = counting_key();
  const std::string good = kGoldenSecrets;
  // The flip is made on the decoded bytes, because a changed last base64 character may touch only
  // unused bits and decode to the same data. The chosen part must not be empty, which is why part
  // 1 is not among the cases.
  auto flip_decoded = [&](std::size_t part) {
    auto parts = split(good);
    std::string bytes = veltarion::util::b64u_decode(parts[part]);
    bytes[0] = static_cast<char>(bytes[0] ^ 1);
    parts[part] = veltarion::util::b64_urlsafe(bytes);
    return join(parts);
  };
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"altered header", flip_decoded(0)},
      {"altered iv", flip_decoded(2)},
      {"altered ciphertext", flip_decoded(3)},
      {"altered tag", flip_decoded(4)},
      {"four parts", good.substr(0, good.rfind('.'))},
      {"six parts", good + ".x"},
      {"not base64url", "eyJ..ZGVmZ2hpamtsbW5v.!!!.05eq3TX_D1o3xVqAwetzlg"},
      {"plaintext not json",
       "eyJhbGciOiJkaXIiLCJlbmMiOiJBMjU2R0NNIn0..ZGVmZ2hpamtsbW5v.SbLKcw.0hzH4tWZyu0W8DPdhlKz3g"},
      {"plaintext not an object",
       "eyJhbGciOiJkaXIiLCJlbmMiOiJBMjU2R0NNIn0..ZGVmZ2hpamtsbW5v.fOzn.TtwErhjmgJ9QeJvdAilhuQ"},
  };
  for (const auto& [name, text] : cases) {
    EXPECT_THROW(cc::decrypt_secrets(key, text), cc::CryptoError) << name;
  }
  EXPECT_THROW(cc::decrypt_secrets(cc::generate_key(), good), cc::CryptoError) << "other key";
}

}  // namespace
