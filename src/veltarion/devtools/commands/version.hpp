#pragma once

#include "veltarion/cli/command_table.hpp"

namespace veltarion::devtools::commands::version {

// Options of the `version` command (sha is documented but deliberately not in the option table).
cli::OptionSpec option_table();
void version_cmd(const cli::ParseResult& result);
void print_help();
cli::DispatchEntry dispatch_table_entry();

}  // namespace veltarion::devtools::commands::version
