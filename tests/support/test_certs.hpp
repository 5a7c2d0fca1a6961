#pragma once

// Certificates made on the fly for tests: a key pair and an X.509 certificate, self-signed or
// signed by another test certificate, with 127.0.0.1 and localhost as subject alternative names.

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <string>
#include <vector>

namespace vx_test {

struct TestCert {
  std::shared_ptr<X509> cert;
  std::shared_ptr<EVP_PKEY> key;
  std::string pem() const;
  std::string der() const;
  std::string key_pem() const;
};

TestCert make_cert(const std::string& common_name, const TestCert* issuer = nullptr, bool is_ca = true);

// A PKCS12 store with `leaf`'s key and certificate, `chain` as its CA certificates.
std::string make_pkcs12(const TestCert& leaf, const std::vector<const TestCert*>& chain, const std::string& password);

}  // namespace vx_test
