#include "veltarion/cli/command_table.hpp"
#include "veltarion/devtools/commands/auth.hpp"
#include "veltarion/devtools/commands/delta.hpp"
#include "veltarion/devtools/commands/docs.hpp"
#include "veltarion/devtools/commands/version.hpp"

namespace veltarion::cli {

DispatchTable vx_dispatch_table() {
  DispatchTable table;
  table.push_back(devtools::commands::delta::dispatch_table_entry());
  table.push_back(devtools::commands::auth::dispatch_table_entry(auth_spec()));
  table.push_back(devtools::commands::docs::dispatch_table_entry());
  table.push_back(devtools::commands::version::dispatch_table_entry());
  finish_table(table);
  // `vx` is the tool people type: a word that names no command gets the list of commands
  // rather than an invocation error.
  table.back() = usage_entry(table, "vx");
  return table;
}

}  // namespace veltarion::cli
