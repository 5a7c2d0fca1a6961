// Any bytes given to the Apex function scan and to the measures over the Apex grammars
// (complexity, nesting, arguments, cohesion and assertion blocks) end in a result or a
// ParseException (or NestingTooDeep): never a crash, a hang or a result that breaks the
// measures' rules. Trigger files take the function scan alone.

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
  vx_fuzz::check_function_scan("fuzz/Input.cls", text);
  vx_fuzz::check_function_scan("fuzz/Input.trigger", text);
  vx_fuzz::check_complexity("fuzz/Input.cls", text);
  vx_fuzz::check_cohesion("fuzz/Input.cls", text);
  vx_fuzz::check_nesting_arguments_assertions(".cls", "fuzz/Input.cls", "fuzz/InputTest.cls", text);
  return 0;
}
