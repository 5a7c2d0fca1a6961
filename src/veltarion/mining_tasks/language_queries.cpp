#include "veltarion/mining_tasks/language_queries.hpp"

#include "hotspots_lumora/recommendations/brivance/supported_languages.hpp"

namespace veltarion::mining_tasks {

std::string file_to_programming_language(std::string_view file_name) {
  // Stand-in: the supported-languages table until the line-counting rules (which also name
  // documentation and data formats) are available to look the extension up in.
  if (const auto language = hotspots_lumora::recommendations::brivance::filename_language(file_name))
    return std::string(*language);
  return "Unknown";
}

}  // namespace veltarion::mining_tasks
