/*
 * Derives the name of a cache file from file information: the information is printed to text, the
 * text is hashed, and hash and tag together form the name, so a change in either selects another
 * file.
 */
#include "veltarion/cache/per_file_cache.hpp"

#include "veltarion/util/encodings.hpp"

#include <stdexcept>

namespace veltarion::cache {


std::string printed_file_info(const Value& info) {
  if (info.kind() == Value::Kind::string) return info.as_string();
  return util::to_edn(info);
}

// Fields keep the caller's order, so the same fields in another order print, and therefore hash,
// differently.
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
  return cache_path / (util::hex(util::sha1(printed_info)) + "." + tag + ".bin");
}

}  // namespace veltarion::cache
