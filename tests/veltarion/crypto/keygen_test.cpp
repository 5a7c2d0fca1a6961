#include "veltarion/crypto/keygen.hpp"

#include <gtest/gtest.h>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

using namespace veltarion::crypto;

namespace {

Bytes key_bytes(std::uint8_t seed) {
  Bytes b(32);
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(seed + i);
  return b;
}

}  // namespace

TEST(Keygen, PrivateKeyInfoHasTheFixedPkcs8Prefix) {
  auto key = key_bytes(7);
  auto info = create_private_key_info(key, kIdEd25519);
  const Bytes prefix = {0x30, 0x2E, 0x02, 0x01, 0x00, 0x30, 0x05, 0x06, 0x03, 0x2B, 0x65, 0x70, 0x04, 0x22, 0x04, 0x20};
  ASSERT_EQ(info.der.size(), 48u);
  EXPECT_EQ(Bytes(info.der.begin(), info.der.begin() + 16), prefix);
  EXPECT_EQ(Bytes(info.der.begin() + 16, info.der.end()), key);
}

TEST(Keygen, PublicKeyInfoHasTheFixedSpkiPrefix) {
  auto key = key_bytes(100);
  auto info = create_public_key_info(key, kIdEd25519);
  const Bytes prefix = {0x30, 0x2A, 0x30, 0x05, 0x06, 0x03, 0x2B, 0x65, 0x70, 0x03, 0x21, 0x00};
  ASSERT_EQ(info.der.size(), 44u);
  EXPECT_EQ(Bytes(info.der.begin(), info.der.begin() + 12), prefix);
  EXPECT_EQ(Bytes(info.der.begin() + 12, info.der.end()), key);
}

TEST(Keygen, WrongKeySizeIsRejected) {
  EXPECT_THROW(create_private_key_info(Bytes(31), kIdEd25519), std::invalid_argument);
  EXPECT_THROW(create_public_key_info(Bytes(33), kIdEd25519), std::invalid_argument);
}

TEST(Keygen, GeneratedPairIsFreshAndReadableByOpenSsl) {
  auto a = generate_ed25519_keypair();
  auto b = generate_ed25519_keypair();
  EXPECT_NE(a.private_key, b.private_key);
  EXPECT_NE(a.public_key, b.public_key);
  EXPECT_EQ(a.private_key.size(), 44u);
  EXPECT_EQ(a.private_key.back(), '=');
  EXPECT_EQ(a.public_key.size(), 44u);
  EXPECT_EQ(a.private_key_pem.rfind("-----BEGIN PRIVATE KEY-----\n", 0), 0u);
  EXPECT_EQ(a.public_key_pem.rfind("-----BEGIN PUBLIC KEY-----\n", 0), 0u);

  // Another tool reads the PEM texts back, and the public key matches the private one.
  BIO* pbio = BIO_new_mem_buf(a.private_key_pem.data(), static_cast<int>(a.private_key_pem.size()));
  EVP_PKEY* priv = PEM_read_bio_PrivateKey(pbio, nullptr, nullptr, nullptr);
  BIO_free(pbio);
  BIO* ubio = BIO_new_mem_buf(a.public_key_pem.data(), static_cast<int>(a.public_key_pem.size()));
  EVP_PKEY* pub = PEM_read_bio_PUBKEY(ubio, nullptr, nullptr, nullptr);
  BIO_free(ubio);
  ASSERT_NE(priv, nullptr);
  ASSERT_NE(pub, nullptr);
  EXPECT_EQ(EVP_PKEY_eq(priv, pub), 1);
  EVP_PKEY_free(priv);
  EVP_PKEY_free(pub);
}
