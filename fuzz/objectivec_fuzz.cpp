// Any bytes given to the Objective-C function scan and to the complexity, nesting and
// argument measures (every Objective-C grammar, and the C family's complexity grammar) end in
// a result or a ParseException (or NestingTooDeep): never a crash, a hang or a result that
// breaks the measures' rules. The language has no cohesion or assertion measure.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include <spdlog/spdlog.h>

#include "measure_checks.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  vx_fuzz::check_function_scan("fuzz/input.m", text);
  vx_fuzz::check_complexity("fuzz/input.m", text);
  vx_fuzz::check_nesting(".m", "fuzz/input.m", text);
  vx_fuzz::check_arguments(".m", "fuzz/input.m", text);
  return 0;
}
