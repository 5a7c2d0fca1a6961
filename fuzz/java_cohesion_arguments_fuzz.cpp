// Any bytes given to the Java cohesion measure and to the Java argument measure end in a
// value or a ParseException: never a crash, a hang or a cohesion below 1.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <spdlog/spdlog.h>

#include "hotspots_lumora/languages/parse_failure.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace hl = hotspots_lumora::languages;
  namespace hr = hotspots_lumora::recommendations;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    if (hr::cohesion::lcom4_value_of("fuzz/Input.java", text) < 1) std::abort();
  } catch (const hl::ParseException&) {
  }
  try {
    const auto s = hr::function_arguments::function_level_parsing_using("fuzz/Input.java", text);
    if (!s.calculated || s.n_primitives > s.n_args || s.n_string_args > s.n_args) std::abort();
  } catch (const hl::ParseException&) {
  }
  return 0;
}
