#include "hotspots_lumora/recommendations/complexity/memo_key.hpp"

#include <xxhash.h>

#include <string>

#include "hotspots_lumora/recommendations/brivance/brivance_version.hpp"

namespace hotspots_lumora::recommendations::complexity {

namespace {

// The model version of `file_path`, looked up once for the run of keys of one file's
// functions that each measure asks for in turn.
brivance::BrivanceVersion version_of(std::string_view file_path) {
  thread_local std::string last_path;
  thread_local brivance::BrivanceVersion last_version = brivance::brivance_version_for(last_path);
  if (file_path != last_path) {
    last_version = brivance::brivance_version_for(file_path);
    last_path.assign(file_path);
  }
  return last_version;
}

}  // namespace

veltarion::util::Value measure_memo_key(std::string_view measure_id, std::string_view file_path,
                                        std::string_view text) {
  using veltarion::util::Value;
  const auto version = version_of(file_path);
  const auto hash = XXH64(text.data(), text.size(), 0);
  const Value minor = version.minor ? Value(*version.minor) : Value(nullptr);
  return Value::vector({Value(measure_id), Value(version.major), minor, Value(static_cast<long long>(hash)),
                        Value(static_cast<long long>(text.size()))});
}

}  // namespace hotspots_lumora::recommendations::complexity
