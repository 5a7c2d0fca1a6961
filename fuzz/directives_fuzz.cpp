// Any bytes given to the directive pipeline (as a Java file's text) end in a list of function
// directives: never a crash, a hang or an exception. Every directive names supported rules
// only, and belongs to a function at or after its line.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <spdlog/spdlog.h>

#include "hotspots_lumora/recommendations/brivance/directives/parse_brivance_directives.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace bd = hotspots_lumora::recommendations::brivance::directives;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  hotspots_lumora::languages::ParsedFunctions functions(1);
  functions[0].name = "f";
  functions[0].start_line = 1 << 20;
  for (const auto& d : bd::directives_by_function(functions, "fuzz/Input.java", text)) {
    if (d.name != "f" || d.rules.empty() || d.line_number < 1) std::abort();
    for (const auto& rule : d.rules)
      if (!bd::function_level_code_smell(rule)) std::abort();
  }
  return 0;
}
