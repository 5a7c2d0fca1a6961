#pragma once

// Per-file review caches: one cache file per reviewed file and tag in the folder the caller
// names, "<sha1 of the printed file information>.<tag>.bin". Without a cache path nothing is
// read or written, but the tag's functions still share one in-memory cache for the call.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "veltarion/cache/file_cache.hpp"

namespace veltarion::cache {

// The printed text of file information: a string prints as itself, anything else as EDN.
std::string printed_file_info(const Value& info);
// A record printed in the order of its fields: {:file-name "src/a.js", :working-dir "/r"}.
std::string printed_record(const std::vector<std::pair<std::string, Value>>& fields);

// The cache file of the file information (given as its printed text) and the tag.
std::filesystem::path per_file_cache_file(const std::filesystem::path& cache_path, const std::string& printed_info,
                                          const CacheTag& tag);

// `shared`: a long-lived cache behind the file's entries that receives what the body used.
template <class Body>
auto with_file_cache(const std::optional<std::filesystem::path>& cache_path, const std::string& printed_info,
                     const CacheTag& tag, Body&& body, CachePtr shared = nullptr) -> decltype(body()) {
  std::optional<std::filesystem::path> f;
  if (cache_path) f = per_file_cache_file(*cache_path, printed_info, tag);
  return with_cache_files(f, f, tag, std::forward<Body>(body), std::move(shared));
}

}  // namespace veltarion::cache
