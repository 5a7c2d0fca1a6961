// Any bytes given to the C# front end end in parsed functions or a ParseException: never
// a crash, a hang or a result that breaks the parsed-function rules.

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
    for (const auto& fn : hl::parse_function_statistics("fuzz/Input.cs", text)) {
      if (fn.end_line < fn.start_line || fn.start_line < 1) std::abort();
    }
  } catch (const hl::ParseException&) {
  }
  return 0;
}
