/*
 * Builds short-lived P-256 certificates in memory with OpenSSL and writes them out as PEM, DER or
 * PKCS12. The pair of key and certificate from make_cert can sign further certificates, or go into
 * make_pkcs12 as leaf or chain. Shared pointers own the OpenSSL objects, so copies of a TestCert
 * refer to the same key and certificate.
 */
#include "support/test_certs.hpp"

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace vx_test {
namespace {

std::string bio_text(BIO* bio) {
  char* data = nullptr;
  // The pointer leads into the BIO's own buffer, so the text is copied out before the caller frees
  // the BIO.
  const long len = BIO_get_mem_data(bio, &data);
  return std::string(data, static_cast<std::size_t>(len));
}

void add_ext(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (!ext) throw std::runtime_error("extension");
  // The certificate takes a duplicate of the extension, so this one still has to be freed here.
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

}  // namespace

std::string TestCert::pem() const {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
  PEM_write_bio_X509(bio.get(), cert.get());
  return bio_text(bio.get());
}

std::string TestCert::der() const {
  unsigned char* out = nullptr;
  const int len = i2d_X509(cert.get(), &out);
  std::string s(reinterpret_cast<char*>(out), static_cast<std::size_t>(len));
  OPENSSL_free(out);
  return s;
}

std::string TestCert::key_pem() const {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
  PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr);
  return bio_text(bio.get());
}

TestCert make_cert(const std::string& common_name, const TestCert* issuer, bool is_ca) {
  TestCert t;
  t.key = std::shared_ptr<EVP_PKEY>(EVP_EC_gen("P-256"), EVP_PKEY_free);
  t.cert = std::shared_ptr<X509>(X509_new(), X509_free);
  X509* c = t.cert.get();
  // The version field counts from zero: 2 means X.509 v3, which extensions require.
  X509_set_version(c, 2);
  static long serial = 1;
  ASN1_INTEGER_set(X509_get_serialNumber(c), serial++);
  X509_gmtime_adj(X509_getm_notBefore(c), -3600);
  X509_gmtime_adj(X509_getm_notAfter(c), 3600L * 24 * 30);
  X509_set_pubkey(c, t.key.get());
  X509_NAME* name = X509_get_subject_name(c);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(common_name.c_str()), -1, -1, 0);
  // Without an issuer the certificate names itself as issuer and is signed with its own key below.
  X509* issuer_cert = issuer ? issuer->cert.get() : c;
  X509_set_issuer_name(c, X509_get_subject_name(issuer_cert));
  add_ext(c, issuer_cert, NID_basic_constraints, is_ca ? "critical,CA:TRUE" : "CA:FALSE");
  add_ext(c, issuer_cert, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
  // Signing comes last because the signature covers the fields and extensions set above.
  X509_sign(c, issuer ? issuer->key.get() : t.key.get(), EVP_sha256());
  return t;
}

std::string make_pkcs12(const TestCert& leaf, const std::vector<const TestCert*>& chain, const std::string& password) {
  STACK_OF(X509)* ca = sk_X509_new_null();
  for (const auto* c : chain) sk_X509_push(ca, c->cert.get());
  PKCS12* p12 = PKCS12_create(password.c_str(), "test", leaf.key.get(), leaf.cert.get(), ca, 0, 0, 0, 0, 0);
  // Frees the stack alone; the certificates in it still belong to the TestCerts of the chain.
  sk_X509_free(ca);
  if (!p12) throw std::runtime_error("PKCS12_create");
  unsigned char* out = nullptr;
  const int len = i2d_PKCS12(p12, &out);
  std::string s(reinterpret_cast<char*>(out), static_cast<std::size_t>(len));
  OPENSSL_free(out);
  PKCS12_free(p12);
  return s;
}

}  // namespace vx_test
