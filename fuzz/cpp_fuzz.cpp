// Any bytes given to the C and C++ function scan end in a result or a ParseException: never
// a crash, a hang or a record without a name or with its lines out of order.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <spdlog/spdlog.h>

#include "hotspots_lumora/languages/parse_failure.hpp"
#include "hotspots_lumora/languages/parser.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace hl = hotspots_lumora::languages;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    for (const auto& fn : hl::parse_function_statistics("fuzz/input.cpp", text)) {
      if (fn.name.empty() || fn.start_line < 1 || fn.end_line < fn.start_line) std::abort();
    }
  } catch (const hl::ParseException&) {
  }
  return 0;
}
