#pragma once

// Extra trusted certificates (the user's own certificate authorities, named by VX_CERTS) that
// every TLS connection trusts in addition to the platform's roots. Certificates are added to
// each connection's store; they never replace a platform root, even one of the same subject.

#include <openssl/x509.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "veltarion/util/call_stack.hpp"

typedef struct ssl_ctx_st SSL_CTX;

namespace veltarion::crypto {

using X509Ptr = std::shared_ptr<X509>;

class CertificateError : public std::runtime_error, public veltarion::util::WithCallStack {
 public:
  using std::runtime_error::runtime_error;
};

// True when the lower-cased path ends with ".p12" or ".pfx".
bool pkcs12_file(const std::string& path);

// Every X.509 certificate of a PEM file (one or more blocks) or a DER file, in file order.
// Throws std::system_error for a file that cannot be read, CertificateError for one without a
// readable certificate.
std::vector<X509Ptr> load_certs(const std::filesystem::path& path);

// The certificates of a PKCS12 store (leaf first, then the chain and certificate entries),
// each once. Throws CertificateError when the store cannot be read with the password.
std::vector<X509Ptr> load_pkcs12_certs(const std::filesystem::path& path, const std::string& password);

// Makes the certificate trusted by every later connection of the process.
X509Ptr add_certificate_to_truststore(X509Ptr cert);

// Loads every file in order (PKCS12 by name, else PEM or DER) and trusts its certificates;
// stops at the first failure, keeping what was added before it.
void install_certs(const std::vector<std::string>& paths, const std::optional<std::string>& password);

// Reads VX_CERTS from the process environment itself, split at ";" only.
void install_certs_from_env();

// The certificates added so far, in order.
std::vector<X509Ptr> trusted_extra_certs();

// Adds the extra certificates to a TLS context's store (the HTTP client's hook).
void add_extra_certs_to(SSL_CTX* ctx);

// RFC 2253 form of a certificate's subject.
std::string subject_name(X509* cert);

}  // namespace veltarion::crypto
