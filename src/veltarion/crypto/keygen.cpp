/*
 * Generates Ed25519 key pairs and encodes the raw keys as DER and PEM. The DER structures are
 * built from the inside out with append_tlv, which prefixes finished content with its tag and
 * length. generate_ed25519_keypair takes the raw bytes from OpenSSL and returns both keys in two
 * forms: base64 of the raw 32 bytes, and PEM around the DER structure.
 */
#include "veltarion/crypto/keygen.hpp"

#include <openssl/evp.h>

#include "veltarion/util/encodings.hpp"

#include <memory>
#include <stdexcept>

namespace veltarion::crypto {

// Holds the identifier's content bytes only; algorithm_identifier adds tag and length.
const Bytes kIdEd25519 = {0x2B, 0x65, 0x70};

namespace {

constexpr size_t kKeySize = 32;

// Short-form DER length; every structure built here stays below 128 bytes.
void append_tlv(Bytes& out, std::uint8_t tag, const Bytes& content) {
  // From 128 on, the single length byte would have its high bit set, which DER reads as the start
  // of a longer length form.
  if (content.size() >= 128) throw std::invalid_argument("DER content too long");
  out.push_back(tag);
  out.push_back(static_cast<std::uint8_t>(content.size()));
  out.insert(out.end(), content.begin(), content.end());
}

Bytes algorithm_identifier(const Bytes& oid) {
  if (oid.empty()) throw std::invalid_argument("empty object identifier");
  Bytes inner;
  append_tlv(inner, 0x06, oid);  // parameters absent, as for Ed25519
  Bytes out;
  append_tlv(out, 0x30, inner);
  return out;
}

void check_key(const Bytes& key) {
  if (key.size() != kKeySize) throw std::invalid_argument("an Ed25519 key has 32 bytes");
}

std::string base64(const Bytes& bytes) {
  return util::b64(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string pem(const std::string& label, const Bytes& der) {
  std::string b64 = base64(der);
  std::string out = "-----BEGIN " + label + "-----\n";
  // Splits the text into lines of 64 characters. A private key's 48 DER bytes give exactly 64, so
  // one line and no empty one after it.
  for (size_t i = 0; i < b64.size(); i += 64) out += b64.substr(i, 64) + "\n";
  out += "-----END " + label + "-----\n";
  return out;
}

}  // namespace

// With the three-byte identifier, the version takes 3 bytes, the algorithm 7 and the wrapped key
// 36. That makes 46 bytes of content and 48 with the outer header.
PrivateKeyInfo create_private_key_info(const Bytes& raw_private_key, const Bytes& oid) {
  check_key(raw_private_key);
  Bytes seq;
  append_tlv(seq, 0x02, {0x00});  // version 0
  Bytes alg = algorithm_identifier(oid);
  seq.insert(seq.end(), alg.begin(), alg.end());
  // The key is wrapped in two octet strings, one inside the other: 32 bytes become 34, then 36.
  // Readers of this format expect both layers.
  Bytes curve_private_key;
  append_tlv(curve_private_key, 0x04, raw_private_key);
  append_tlv(seq, 0x04, curve_private_key);
  PrivateKeyInfo info;
  append_tlv(info.der, 0x30, seq);
  return info;
}

PublicKeyInfo create_public_key_info(const Bytes& raw_public_key, const Bytes& oid) {
  check_key(raw_public_key);
  Bytes seq = algorithm_identifier(oid);
  // A bit string starts with the count of unused bits in its last byte, so the content is 33 bytes
  // and the whole structure 44.
  Bytes bits = {0x00};  // no unused bits
  bits.insert(bits.end(), raw_public_key.begin(), raw_public_key.end());
  append_tlv(seq, 0x03, bits);
  PublicKeyInfo info;
  append_tlv(info.der, 0x30, seq);
  return info;
}

std::string encode_to_pem(const PrivateKeyInfo& info) { return pem("PRIVATE KEY", info.der); }
std::string encode_to_pem(const PublicKeyInfo& info) { return pem("PUBLIC KEY", info.der); }

KeyPair generate_ed25519_keypair() {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"),
                                                          &EVP_PKEY_free);
  if (!key) throw std::runtime_error("Ed25519 key generation failed");
  Bytes priv(kKeySize), pub(kKeySize);
  // The lengths work both ways: they pass the buffer size in and bring the number of bytes written
  // back, which is why they are compared with kKeySize afterwards.
  size_t priv_len = priv.size(), pub_len = pub.size();
  if (EVP_PKEY_get_raw_private_key(key.get(), priv.data(), &priv_len) != 1 ||
      EVP_PKEY_get_raw_public_key(key.get(), pub.data(), &pub_len) != 1 || priv_len != kKeySize ||
      pub_len != kKeySize) {
    throw std::runtime_error("Ed25519 key export failed");
  }
  KeyPair pair;
  pair.private_key = base64(priv);
  pair.private_key_pem = encode_to_pem(create_private_key_info(priv, kIdEd25519));
  pair.public_key = base64(pub);
  pair.public_key_pem = encode_to_pem(create_public_key_info(pub, kIdEd25519));
  return pair;
}

}  // namespace veltarion::crypto
