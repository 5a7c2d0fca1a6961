#pragma once

// `vx-ide custom-quality-gates-template`: prints the template of a repository's custom
// quality-gates file for users to copy and edit.

#include "veltarion/cli/command_table.hpp"

namespace veltarion::devtools::commands::custom_quality_gates_template {

// Prints the template as it is, with no line break after it; the parse result is not read.
void print_custom_quality_gates_config(const cli::ParseResult& result);

cli::DispatchEntry dispatch_table_entry();

}  // namespace veltarion::devtools::commands::custom_quality_gates_template
