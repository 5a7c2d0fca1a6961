#include "veltarion/devtools/analysis_ceiling.hpp"

#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <new>
#include <string>

#include "veltarion/devtools/config.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/util/processes.hpp"
#include "veltarion/util/workers.hpp"

namespace veltarion::devtools::analysis_ceiling {

namespace {

// Written when the analysis goes past its ceiling, where nothing more may be allocated.
char g_ceiling_message[160];
std::size_t g_ceiling_message_size = 0;

std::string ceiling_text() {
  return "The analysis went past its memory ceiling of " + std::to_string(config::analysis_memory_bytes() >> 20) +
         " MiB (VX_ANALYSIS_MEMORY_BYTES) and was stopped";
}

[[noreturn]] void ceiling_exceeded() {
  [[maybe_unused]] const auto written = ::write(STDERR_FILENO, g_ceiling_message, g_ceiling_message_size);
  ::_exit(kMemoryCeilingExitCode);
}

}  // namespace

// One file's analysis can take memory out of all proportion to its size; the machine is not
// the bound.
void bound_analysis_memory() {
  const std::string text = ceiling_text() + ".\n";
  g_ceiling_message_size = std::min(text.size(), sizeof g_ceiling_message);
  std::copy_n(text.data(), g_ceiling_message_size, g_ceiling_message);
  util::workers::set_memory_ceiling(static_cast<std::size_t>(config::analysis_memory_bytes()), ceiling_exceeded);
}

bool out_of_resources(const std::exception& error) {
  return dynamic_cast<const std::bad_alloc*>(&error) != nullptr || util::processes::refused_for_want_of_resources(error);
}

void exit_past_ceiling(std::string_view detail) {
  std::cout << std::flush;
  std::cerr << ceiling_text() << ": " << detail << "\n" << std::flush;
  ::_exit(kMemoryCeilingExitCode);
}

}  // namespace veltarion::devtools::analysis_ceiling
