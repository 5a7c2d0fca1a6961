#include "veltarion/cache/per_file_cache.hpp"

#include <openssl/evp.h>

#include <stdexcept>

namespace veltarion::cache {

namespace {

// SHA-1 as 40 lower-case hexadecimal digits.
std::string sha1_hex(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &len, EVP_sha1(), nullptr) != 1)
    throw std::runtime_error("SHA-1 digest failed");
  static const char* hex = "0123456789abcdef";
  std::string out;
  out.reserve(len * 2);
  for (unsigned int i = 0; i < len; ++i) {
    out += hex[digest[i] >> 4];
    out += hex[digest[i] & 0x0f];
  }
  return out;
}

}  // namespace

std::string printed_file_info(const Value& info) {
  if (info.kind() == Value::Kind::string) return info.as_string();
  return util::to_edn(info);
}

std::string printed_record(const std::vector<std::pair<std::string, Value>>& fields) {
  std::string out = "{";
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) out += ", ";
    out += ":" + fields[i].first + " " + util::to_edn(fields[i].second);
  }
  return out + "}";
}

std::filesystem::path per_file_cache_file(const std::filesystem::path& cache_path, const std::string& printed_info,
                                          const CacheTag& tag) {
  return cache_path / (sha1_hex(printed_info) + "." + tag + ".bin");
}

}  // namespace veltarion::cache
