#include "hotspots_lumora/recommendations/complexity/memo_key.hpp"

#include <xxhash.h>

#include "hotspots_lumora/recommendations/brivance/brivance_version.hpp"

namespace hotspots_lumora::recommendations::complexity {

veltarion::util::Value measure_memo_key(std::string_view measure_id, std::string_view file_path,
                                        std::string_view text) {
  using veltarion::util::Value;
  const auto version = brivance::brivance_version_for(file_path);
  const auto hash = XXH64(text.data(), text.size(), 0);
  const Value minor = version.minor ? Value(*version.minor) : Value(nullptr);
  return Value::vector({Value(measure_id), Value(version.major), minor, Value(static_cast<long long>(hash)),
                        Value(static_cast<long long>(text.size()))});
}

}  // namespace hotspots_lumora::recommendations::complexity
