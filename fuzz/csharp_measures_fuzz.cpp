// Any bytes given to the C# measure grammars (complexity, nesting, arguments, cohesion and
// assertion groups) end in a result or a ParseException: never a crash, a hang or a result
// that breaks the measures' rules.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <spdlog/spdlog.h>

#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "measure_checks.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace hl = hotspots_lumora::languages;
  namespace hr = hotspots_lumora::recommendations;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    if ((*hr::complexity_parser_for(".cs"))("fuzz/Input.cs", text) < 0) std::abort();
  } catch (const hl::ParseException&) {
  } catch (const hl::NestingTooDeep&) {
  }
  vx_fuzz::check_nesting_arguments_assertions(".cs", "fuzz/Input.cs", "fuzz/InputTest.cs", text);
  try {
    for (const auto& fn : hr::cohesion::extract_cohesion_properties("fuzz/Input.cs", text).functions) {
      if (fn.end_line < fn.start_line || fn.start_line < 1) std::abort();
    }
  } catch (const hl::ParseException&) {
  } catch (const hl::NestingTooDeep&) {
  }
  return 0;
}
