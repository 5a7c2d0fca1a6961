#pragma once

// Ed25519 key pairs in the containers other tools read: PKCS #8 private key info and X.509
// subject public key info, each also as PEM text.

#include <cstdint>
#include <string>
#include <vector>

namespace veltarion::crypto {

using Bytes = std::vector<std::uint8_t>;

struct KeyPair {
  std::string private_key;      // the 32 raw private-key bytes, standard Base64
  std::string private_key_pem;  // PEM of the private key info
  std::string public_key;       // the 32 raw public-key bytes, standard Base64
  std::string public_key_pem;   // PEM of the subject public key info
};

// DER content of an object identifier (1.3.101.112 is {0x2B, 0x65, 0x70}).
extern const Bytes kIdEd25519;

struct PrivateKeyInfo {
  Bytes der;
};
struct PublicKeyInfo {
  Bytes der;
};

// Throws std::invalid_argument for keys that are not 32 bytes or an empty identifier.
PrivateKeyInfo create_private_key_info(const Bytes& raw_private_key, const Bytes& oid);
PublicKeyInfo create_public_key_info(const Bytes& raw_public_key, const Bytes& oid);

std::string encode_to_pem(const PrivateKeyInfo& info);
std::string encode_to_pem(const PublicKeyInfo& info);

// A fresh key pair from the system's secure random source.
KeyPair generate_ed25519_keypair();

}  // namespace veltarion::crypto
