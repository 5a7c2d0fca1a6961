/*
 * Classifies a path by plain substring search with no word boundaries, so "src/latest/a.cpp"
 * counts as test code through "latest".
 */
#include "hotspots_lumora/recommendations/test_smells/queries.hpp"

#include <string>

#include "veltarion/util/strings.hpp"

namespace hotspots_lumora::recommendations::test_smells {

bool test_code(std::string_view file_path) {
  const std::string lower = veltarion::util::to_lower(file_path);
  return lower.find("test") != std::string::npos || lower.find(".t.") != std::string::npos;
}

}  // namespace hotspots_lumora::recommendations::test_smells
