#include "hotspots_lumora/recommendations/complexity/memo_key.hpp"

#include <xxhash.h>

namespace hotspots_lumora::recommendations::complexity {

veltarion::util::Value measure_memo_key(std::string_view measure_id, std::string_view file_path,
                                        std::string_view text) {
  using veltarion::util::Value;
  const auto version = languages::brivance_version_for(file_path);
  const auto hash = XXH64(text.data(), text.size(), 0);
  return Value::vector({Value(measure_id), Value(version.major),
                        version.minor ? Value(*version.minor) : Value(nullptr),
                        Value(static_cast<long long>(hash)), Value(static_cast<long long>(text.size()))});
}

}  // namespace hotspots_lumora::recommendations::complexity
