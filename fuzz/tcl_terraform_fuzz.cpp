// Any bytes given to the Tcl function scan and measures (complexity, nesting, arguments) and
// to the Terraform block scan and complexity end in a result or a ParseException (or
// NestingTooDeep): never a crash, a hang or a result that breaks the measures' rules.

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
  vx_fuzz::check_function_scan("fuzz/input.tcl", text);
  vx_fuzz::check_complexity("fuzz/input.tcl", text);
  vx_fuzz::check_nesting(".tcl", "fuzz/input.tcl", text);
  vx_fuzz::check_arguments(".tcl", "fuzz/input.tcl", text);
  vx_fuzz::check_function_scan("fuzz/input.tf", text);
  vx_fuzz::check_complexity("fuzz/input.tf", text);
  return 0;
}
