// Any bytes given to the Dart function scan, the Dart measures and the assertion runs end in a
// result or a ParseException (or NestingTooDeep): never a crash, a hang or a result that breaks
// the measures' rules. The test path puts the assertion runs in play.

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
  vx_fuzz::check_function_scan("fuzz/input.dart", text);
  vx_fuzz::check_complexity("fuzz/input.dart", text);
  vx_fuzz::check_cohesion("fuzz/input.dart", text);
  vx_fuzz::check_nesting_arguments_assertions(".dart", "fuzz/input.dart", "fuzz/input_test.dart", text);
  return 0;
}
