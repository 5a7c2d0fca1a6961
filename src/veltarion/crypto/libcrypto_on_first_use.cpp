// The programs call some sixty functions of the crypto library (digests, HMAC, AES-GCM, HKDF,
// certificates), and only a few commands call any: a review, `version` and the server's start
// call none. The library is bound immediately when loaded (every one of its several thousand
// symbol references looked up at once), which made linking it a third of the instructions of
// every start of the programs (the editor server loads it beside its start, on a thread of its
// own, for the blob ids of its reviews). So it is not linked: each function used is defined here and
// forwards to the library's own, loaded and looked up at its first call. The declarations of
// the library's headers pin each definition's type (a mismatch does not compile), and a
// function missing here fails the link.
//
// Each definition is hidden, so a program that also links the library (the tests, through the
// HTTP test server) keeps the library's own functions for the library's own calls.

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/kdf.h>
#include <openssl/opensslv.h>
#include <openssl/params.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/rand.h>
#include <openssl/stack.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace {

// The library the programs are built against, by its run-time name ("libcrypto.so.3"); the
// HTTP client's TLS library brings the same one, so the process holds one copy.
void* crypto_library() {
  static void* const library = [] {
    const std::string soname = "libcrypto.so." + std::to_string(OPENSSL_SHLIB_VERSION);
    void* lib = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      const char* why = dlerror();
      throw std::runtime_error("Cannot load the crypto library: " + std::string(why ? why : soname));
    }
    return lib;
  }();
  return library;
}

void* crypto_function(const char* name) {
  void* fn = dlsym(crypto_library(), name);
  if (!fn) throw std::runtime_error(std::string("The crypto library lacks ") + name);
  return fn;
}

}  // namespace

#define VX_ON_FIRST_USE(ret, name, params, args)                                                    \
  extern "C" __attribute__((visibility("hidden"))) ret name params {                                \
    static const auto library_fn = reinterpret_cast<ret(*) params>(crypto_function(#name));         \
    return library_fn args;                                                                          \
  }

VX_ON_FIRST_USE(long, BIO_ctrl, (BIO * bp, int cmd, long larg, void* parg), (bp, cmd, larg, parg))
VX_ON_FIRST_USE(int, BIO_free, (BIO * a), (a))
VX_ON_FIRST_USE(BIO*, BIO_new, (const BIO_METHOD* type), (type))
VX_ON_FIRST_USE(BIO*, BIO_new_mem_buf, (const void* buf, int len), (buf, len))
VX_ON_FIRST_USE(const BIO_METHOD*, BIO_s_mem, (void), ())
VX_ON_FIRST_USE(int, CRYPTO_memcmp, (const void* in_a, const void* in_b, size_t len), (in_a, in_b, len))
VX_ON_FIRST_USE(void, ERR_clear_error, (void), ())
VX_ON_FIRST_USE(void, ERR_error_string_n, (unsigned long e, char* buf, size_t len), (e, buf, len))
VX_ON_FIRST_USE(unsigned long, ERR_get_error, (void), ())
VX_ON_FIRST_USE(int, EVP_CIPHER_CTX_ctrl, (EVP_CIPHER_CTX * ctx, int type, int arg, void* ptr), (ctx, type, arg, ptr))
VX_ON_FIRST_USE(void, EVP_CIPHER_CTX_free, (EVP_CIPHER_CTX * c), (c))
VX_ON_FIRST_USE(EVP_CIPHER_CTX*, EVP_CIPHER_CTX_new, (void), ())
VX_ON_FIRST_USE(int, EVP_DecryptFinal_ex, (EVP_CIPHER_CTX * ctx, unsigned char* outm, int* outl), (ctx, outm, outl))
VX_ON_FIRST_USE(int, EVP_DecryptInit_ex,
                (EVP_CIPHER_CTX * ctx, const EVP_CIPHER* cipher, ENGINE* impl, const unsigned char* key,
                 const unsigned char* iv),
                (ctx, cipher, impl, key, iv))
VX_ON_FIRST_USE(int, EVP_DecryptUpdate,
                (EVP_CIPHER_CTX * ctx, unsigned char* out, int* outl, const unsigned char* in, int inl),
                (ctx, out, outl, in, inl))
VX_ON_FIRST_USE(int, EVP_Digest,
                (const void* data, size_t count, unsigned char* md, unsigned int* size, const EVP_MD* type,
                 ENGINE* impl),
                (data, count, md, size, type, impl))
VX_ON_FIRST_USE(int, EVP_DigestFinal_ex, (EVP_MD_CTX * ctx, unsigned char* md, unsigned int* s), (ctx, md, s))
VX_ON_FIRST_USE(int, EVP_DigestInit_ex, (EVP_MD_CTX * ctx, const EVP_MD* type, ENGINE* impl), (ctx, type, impl))
VX_ON_FIRST_USE(int, EVP_DigestUpdate, (EVP_MD_CTX * ctx, const void* d, size_t cnt), (ctx, d, cnt))
VX_ON_FIRST_USE(int, EVP_EncryptFinal_ex, (EVP_CIPHER_CTX * ctx, unsigned char* out, int* outl), (ctx, out, outl))
VX_ON_FIRST_USE(int, EVP_EncryptInit_ex,
                (EVP_CIPHER_CTX * ctx, const EVP_CIPHER* cipher, ENGINE* impl, const unsigned char* key,
                 const unsigned char* iv),
                (ctx, cipher, impl, key, iv))
VX_ON_FIRST_USE(int, EVP_EncryptUpdate,
                (EVP_CIPHER_CTX * ctx, unsigned char* out, int* outl, const unsigned char* in, int inl),
                (ctx, out, outl, in, inl))
VX_ON_FIRST_USE(void, EVP_KDF_CTX_free, (EVP_KDF_CTX * ctx), (ctx))
VX_ON_FIRST_USE(EVP_KDF_CTX*, EVP_KDF_CTX_new, (EVP_KDF * kdf), (kdf))
VX_ON_FIRST_USE(int, EVP_KDF_derive, (EVP_KDF_CTX * ctx, unsigned char* key, size_t keylen, const OSSL_PARAM params[]),
                (ctx, key, keylen, params))
VX_ON_FIRST_USE(EVP_KDF*, EVP_KDF_fetch, (OSSL_LIB_CTX * libctx, const char* algorithm, const char* properties),
                (libctx, algorithm, properties))
VX_ON_FIRST_USE(void, EVP_KDF_free, (EVP_KDF * kdf), (kdf))
VX_ON_FIRST_USE(void, EVP_MD_CTX_free, (EVP_MD_CTX * ctx), (ctx))
VX_ON_FIRST_USE(EVP_MD*, EVP_MD_fetch, (OSSL_LIB_CTX * ctx, const char* algorithm, const char* properties),
                (ctx, algorithm, properties))
VX_ON_FIRST_USE(EVP_MD_CTX*, EVP_MD_CTX_new, (void), ())
VX_ON_FIRST_USE(void, EVP_PKEY_free, (EVP_PKEY * pkey), (pkey))
VX_ON_FIRST_USE(const EVP_CIPHER*, EVP_aes_256_gcm, (void), ())
VX_ON_FIRST_USE(const EVP_MD*, EVP_md5, (void), ())
VX_ON_FIRST_USE(const EVP_MD*, EVP_sha1, (void), ())
VX_ON_FIRST_USE(const EVP_MD*, EVP_sha256, (void), ())
VX_ON_FIRST_USE(unsigned char*, HMAC,
                (const EVP_MD* evp_md, const void* key, int key_len, const unsigned char* data, size_t data_len,
                 unsigned char* md, unsigned int* md_len),
                (evp_md, key, key_len, data, data_len, md, md_len))
VX_ON_FIRST_USE(void, OPENSSL_cleanse, (void* ptr, size_t len), (ptr, len))
VX_ON_FIRST_USE(int, OPENSSL_sk_num, (const OPENSSL_STACK* st), (st))
VX_ON_FIRST_USE(void, OPENSSL_sk_pop_free, (OPENSSL_STACK * st, void (*func)(void*)), (st, func))
VX_ON_FIRST_USE(void*, OPENSSL_sk_value, (const OPENSSL_STACK* st, int i), (st, i))
VX_ON_FIRST_USE(OSSL_PARAM, OSSL_PARAM_construct_end, (void), ())
VX_ON_FIRST_USE(OSSL_PARAM, OSSL_PARAM_construct_octet_string, (const char* key, void* buf, size_t bsize),
                (key, buf, bsize))
VX_ON_FIRST_USE(OSSL_PARAM, OSSL_PARAM_construct_utf8_string, (const char* key, char* buf, size_t bsize),
                (key, buf, bsize))
VX_ON_FIRST_USE(X509*, PEM_read_bio_X509, (BIO * out, X509** x, pem_password_cb* cb, void* u), (out, x, cb, u))
VX_ON_FIRST_USE(void, PKCS12_free, (PKCS12 * a), (a))
VX_ON_FIRST_USE(int, PKCS12_parse, (PKCS12 * p12, const char* pass, EVP_PKEY** pkey, X509** cert, STACK_OF(X509) * *ca),
                (p12, pass, pkey, cert, ca))
VX_ON_FIRST_USE(int, RAND_bytes, (unsigned char* buf, int num), (buf, num))
VX_ON_FIRST_USE(int, X509_NAME_print_ex, (BIO * out, const X509_NAME* nm, int indent, unsigned long flags),
                (out, nm, indent, flags))
VX_ON_FIRST_USE(X509*, X509_OBJECT_get0_X509, (const X509_OBJECT* a), (a))
VX_ON_FIRST_USE(int, X509_STORE_add_cert, (X509_STORE * ctx, X509* x), (ctx, x))
VX_ON_FIRST_USE(void, X509_STORE_free, (X509_STORE * v), (v))
VX_ON_FIRST_USE(STACK_OF(X509_OBJECT) *, X509_STORE_get0_objects, (const X509_STORE* v), (v))
VX_ON_FIRST_USE(int, X509_STORE_load_file, (X509_STORE * ctx, const char* file), (ctx, file))
VX_ON_FIRST_USE(X509_STORE*, X509_STORE_new, (void), ())
VX_ON_FIRST_USE(int, X509_cmp, (const X509* a, const X509* b), (a, b))
VX_ON_FIRST_USE(void, X509_free, (X509 * a), (a))
VX_ON_FIRST_USE(const char*, X509_get_default_cert_file, (void), ())
VX_ON_FIRST_USE(X509_NAME*, X509_get_subject_name, (const X509* a), (a))
VX_ON_FIRST_USE(int, X509_up_ref, (X509 * x), (x))
VX_ON_FIRST_USE(PKCS12*, d2i_PKCS12, (PKCS12 * *a, const unsigned char** in, long len), (a, in, len))
VX_ON_FIRST_USE(X509*, d2i_X509, (X509 * *a, const unsigned char** in, long len), (a, in, len))
