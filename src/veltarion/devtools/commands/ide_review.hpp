#pragma once

// `vx-ide review [<path>]`: the editor review of one file (a path, a git reference, or
// standard input named by --file-name), printed as one compact JSON text.

#include "veltarion/cli/command_table.hpp"

namespace veltarion::devtools::commands::ide_review {

void cmd(const cli::ParseResult& result);
cli::DispatchEntry dispatch_table_entry();

}  // namespace veltarion::devtools::commands::ide_review
