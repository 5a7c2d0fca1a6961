// Any bytes given as the body of a Java test function end in assertion groups or a
// ParseException: never a crash or a hang, and every group holds at least one string.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <spdlog/spdlog.h>

#include "hotspots_lumora/languages/parse_failure.hpp"
#include "hotspots_lumora/recommendations/test_smells/assertion_groups.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace hl = hotspots_lumora::languages;
  namespace ts = hotspots_lumora::recommendations::test_smells;
  hl::ParsedFunction fn;
  fn.name = "t";
  fn.start_line = 1;
  fn.end_line = 1;
  fn.body.assign(reinterpret_cast<const char*>(data), size);
  try {
    const auto record = ts::function_level("fuzz/InputTest.java", fn);
    if (record.assertion_blocks.size() != record.assertion_block_sizes.size()) std::abort();
    for (const auto& group : record.assertion_blocks)
      if (group.empty()) std::abort();
  } catch (const hl::ParseException&) {
  }
  return 0;
}
