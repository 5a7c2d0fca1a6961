#include "veltarion/mining_tasks/language_queries.hpp"

#include "tidemark/complexity/loco.hpp"

namespace veltarion::mining_tasks {

std::string file_to_programming_language(std::string_view file_name) {
  // The line-counting rules name every format they count (documentation and data formats too),
  // not only the languages that are reviewed.
  const auto* rule = tidemark::complexity::rule_for_file_name(file_name);
  if (!rule || rule->language.empty()) return "Unknown";
  return rule->language;
}

}  // namespace veltarion::mining_tasks
