/*
 * Loads extra certificates from PEM, DER or PKCS12 files, keeps them in a process-wide list and
 * copies them into the store of a TLS context. install_certs chooses the loader by file name and
 * passes the results to add_certificate_to_truststore, which appends to the list under a mutex.
 * add_extra_certs_to works from a copy of that list, so a context gets only what was added before
 * its call. Certificates are held by reference count, and OpenSSL's error queue is emptied after
 * reads that are expected to fail.
 */
#include "veltarion/crypto/certs.hpp"

#include <dlfcn.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/opensslv.h>
#include <openssl/ssl.h>

#include <spdlog/spdlog.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "veltarion/util/encodings.hpp"
#include "veltarion/util/strings.hpp"

namespace veltarion::crypto {
namespace {

// Takes over one reference held by the caller, who must not free it as well.
X509Ptr own(X509* cert) { return X509Ptr(cert, X509_free); }

// Reports the oldest queued error and drops the rest, so it must run before anything else clears
// the queue.
std::string openssl_error() {
  const unsigned long code = ERR_get_error();
  ERR_clear_error();
  if (code == 0) return "unknown error";
  char buf[256];
  ERR_error_string_n(code, buf, sizeof buf);
  return buf;
}

std::mutex& store_mutex() {
  static std::mutex m;
  return m;
}

std::vector<X509Ptr>& added() {
  static std::vector<X509Ptr> certs;
  return certs;
}

// Takes a reference of its own through X509_up_ref, so the caller still has to release the one it
// holds. A null certificate is ignored, which covers a store without a leaf.
void add_unique(std::vector<X509Ptr>& out, X509* cert) {
  if (!cert) return;
  for (const auto& c : out) {
    if (X509_cmp(c.get(), cert) == 0) return;
  }
  X509_up_ref(cert);
  out.push_back(own(cert));
}

}  // namespace

bool pkcs12_file(const std::string& path) {
  const std::string lower = util::to_lower(path);
  return util::ends_with(lower, ".p12") || util::ends_with(lower, ".pfx");
}

std::vector<X509Ptr> load_certs(const std::filesystem::path& path) {
  const std::string bytes = util::read_bytes(path);
  std::vector<X509Ptr> certs;
  if (bytes.find("-----BEGIN") != std::string::npos) {
    // The BIO reads straight from `bytes` without copying, so `bytes` has to outlive it.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())), BIO_free);
    while (X509* cert = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) certs.push_back(own(cert));
    ERR_clear_error();  // the read that ends the loop leaves "no start line" behind
  } else {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
      // d2i_X509 moves `p` past the certificate it has read, so certificates placed one after
      // another are all picked up.
      X509* cert = d2i_X509(nullptr, &p, static_cast<long>(end - p));
      // Bytes that do not parse end the loop; the certificates read before them are kept.
      if (!cert) break;
      certs.push_back(own(cert));
    }
    ERR_clear_error();
  }
  if (certs.empty()) throw CertificateError("No readable certificate in " + path.string());
  return certs;
}

std::vector<X509Ptr> load_pkcs12_certs(const std::filesystem::path& path, const std::string& password) {
  const std::string bytes = util::read_bytes(path);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::unique_ptr<PKCS12, decltype(&PKCS12_free)> store(d2i_PKCS12(nullptr, &p, static_cast<long>(bytes.size())),
                                                         PKCS12_free);
  if (!store) throw CertificateError("Cannot read PKCS12 store " + path.string() + ": " + openssl_error());
  EVP_PKEY* key = nullptr;
  X509* leaf = nullptr;
  STACK_OF(X509)* chain = nullptr;
  // On success the key, the leaf and the chain belong to this function and are released below; the
  // leaf and the chain may be null.
  if (PKCS12_parse(store.get(), password.c_str(), &key, &leaf, &chain) != 1) {
    throw CertificateError("Cannot read PKCS12 store " + path.string() + ": " + openssl_error());
  }
  EVP_PKEY_free(key);  // only certificates are wanted
  std::vector<X509Ptr> certs;
  add_unique(certs, leaf);
  X509_free(leaf);
  for (int i = 0; chain && i < sk_X509_num(chain); ++i) add_unique(certs, sk_X509_value(chain, i));
  // Frees the stack together with its references; the certificates kept in `certs` live on through
  // their own.
  sk_X509_pop_free(chain, X509_free);
  if (certs.empty()) throw CertificateError("No certificate in PKCS12 store " + path.string());
  return certs;
}

std::string subject_name(X509* cert) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
  X509_NAME_print_ex(bio.get(), X509_get_subject_name(cert), 0, XN_FLAG_RFC2253);
  char* data = nullptr;
  const long len = BIO_get_mem_data(bio.get(), &data);
  // `data` points into the BIO's buffer, so the text is copied before the BIO is freed on return.
  return std::string(data, static_cast<std::size_t>(len));
}

// Lists the platform's default roots and the added certificates; only worth the cost of
// reading the roots when debug output is on.
void print_trusted(const std::vector<X509Ptr>& extra) {
  if (!spdlog::should_log(spdlog::level::debug)) return;
  std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> store(X509_STORE_new(), X509_STORE_free);
  if (store && X509_STORE_load_file(store.get(), X509_get_default_cert_file()) == 1) {
    STACK_OF(X509_OBJECT)* objects = X509_STORE_get0_objects(store.get());
    for (int i = 0; i < sk_X509_OBJECT_num(objects); ++i) {
      // Null for an entry that is not a certificate, such as a revocation list. The pointer is
      // borrowed from the store and must not be freed.
      if (X509* c = X509_OBJECT_get0_X509(sk_X509_OBJECT_value(objects, i))) {
        spdlog::debug("Trusted certificate: {}", subject_name(c));
      }
    }
  }
  // A default file that is missing or unreadable leaves errors in the queue, which later OpenSSL
  // calls on this thread could take for their own.
  ERR_clear_error();
  for (const auto& c : extra) spdlog::debug("Trusted certificate: {}", subject_name(c.get()));
}

X509Ptr add_certificate_to_truststore(X509Ptr cert) {
  std::vector<X509Ptr> snapshot;
  {
    std::lock_guard lock(store_mutex());
    added().push_back(cert);
    // Copied under the lock and printed after it, so that reading the platform roots for debug
    // output does not hold up other threads.
    snapshot = added();
  }
  print_trusted(snapshot);
  return cert;
}

void install_certs(const std::vector<std::string>& paths, const std::optional<std::string>& password) {
  for (const auto& path : paths) {
    const auto certs = pkcs12_file(path) ? load_pkcs12_certs(path, password.value_or("")) : load_certs(path);
    for (const auto& cert : certs) add_certificate_to_truststore(cert);
  }
}

void install_certs_from_env() {
  const char* certs = std::getenv("VX_CERTS");
  if (!certs || !*certs) return;
  const char* password = std::getenv("VX_CERTS_PASSWORD");
  // With VX_CERTS set to "/a/ca.pem;/b/store.p12", the first file is read as PEM or DER and the
  // second as PKCS12. The password matters only for the second, and an unset one is tried as an
  // empty string.
  install_certs(util::split_any(certs, ";"), password ? std::optional<std::string>(password) : std::nullopt);
}

std::vector<X509Ptr> trusted_extra_certs() {
  std::lock_guard lock(store_mutex());
  return added();
}

namespace {

// The TLS library of a context is the one the HTTP client brought in with it: the programs do not
// link it themselves (its loading and relocations were a part of every start), so the one function
// needed of it is found in the copy already loaded.
X509_STORE* cert_store_of(SSL_CTX* ctx) {
  using CertStoreOf = X509_STORE* (*)(const SSL_CTX*);
  // Resolved once, on the first call, and a null result is kept too, so the TLS library must
  // already be loaded by then.
  static const CertStoreOf cert_store = []() -> CertStoreOf {
    const std::string soname = "libssl.so." + std::to_string(OPENSSL_SHLIB_VERSION);
    // RTLD_NOLOAD gives a handle only to a copy already in the process. The handle is never
    // closed, which keeps the function pointer valid.
    void* lib = dlopen(soname.c_str(), RTLD_NOW | RTLD_NOLOAD);
    return lib ? reinterpret_cast<CertStoreOf>(dlsym(lib, "SSL_CTX_get_cert_store")) : nullptr;
  }();
  return cert_store ? cert_store(ctx) : nullptr;
}

}  // namespace

void add_extra_certs_to(SSL_CTX* ctx) {
  X509_STORE* store = cert_store_of(ctx);
  if (!store) {
    spdlog::warn("The extra trusted certificates could not be added: the TLS library of the connection was not found");
    return;
  }
  for (const auto& cert : trusted_extra_certs()) {
    // A certificate already in the store (a platform root, say) stays as it is.
    X509_STORE_add_cert(store, cert.get());
  }
  // Errors left here could be read as failures of the connection, since SSL_get_error also looks
  // at this thread's queue.
  ERR_clear_error();
}

}  // namespace veltarion::crypto
