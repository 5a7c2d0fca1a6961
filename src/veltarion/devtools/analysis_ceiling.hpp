#pragma once

// The memory ceiling of a one-shot analysis (`vx-ide review`, `vx-ide enclosing-functions`, the
// files `vx delta` scores in its own process): VX_ANALYSIS_MEMORY_BYTES, as the editor server's
// analysis processes have it. Past it the process ends at once with kMemoryCeilingExitCode and
// says so on standard error; an analysis that cannot start the child it needs (git) within it
// ends the same way, naming why, rather than going on without what the child would have told.

#include <exception>
#include <string_view>

namespace veltarion::devtools::analysis_ceiling {

// Sets the ceiling of this process.
void bound_analysis_memory();

// Whether the failure is the system refusing memory, or a thread or process for want of it
// (ENOMEM, EAGAIN): what a ceiling too low for a child process or a thread gives.
bool out_of_resources(const std::exception& error);

// Writes "The analysis went past its memory ceiling of N MiB (VX_ANALYSIS_MEMORY_BYTES) and was
// stopped" with the detail to standard error and ends the process with kMemoryCeilingExitCode.
[[noreturn]] void exit_past_ceiling(std::string_view detail);

}  // namespace veltarion::devtools::analysis_ceiling
