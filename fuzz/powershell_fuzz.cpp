// Any bytes given to the PowerShell function scan and to the measures over the one PowerShell
// grammar (complexity, nesting, arguments and cohesion) end in a result or a ParseException
// (or NestingTooDeep): never a crash, a hang or a result that breaks the measures' rules.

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
  vx_fuzz::check_function_scan("fuzz/input.ps1", text);
  vx_fuzz::check_complexity("fuzz/input.ps1", text);
  vx_fuzz::check_nesting(".ps1", "fuzz/input.ps1", text);
  vx_fuzz::check_arguments(".ps1", "fuzz/input.ps1", text);
  vx_fuzz::check_cohesion("fuzz/input.ps1", text);
  return 0;
}
