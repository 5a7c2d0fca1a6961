/*
 * Registers the command that writes the quality-gates template to standard output; the text comes
 * whole from template_as_string, so a change to the template belongs there and not in this
 * handler.
 */
#include "veltarion/devtools/commands/custom_quality_gates_template.hpp"

#include <iostream>

#include "veltarion/features/delta/brivance/bv_gates.hpp"

namespace veltarion::devtools::commands::custom_quality_gates_template {

void print_custom_quality_gates_config(const cli::ParseResult&) {
  std::cout << features::delta::brivance::bv_gates::template_as_string() << std::flush;
}

cli::DispatchEntry dispatch_table_entry() {
  cli::DispatchEntry e;
  e.cmds = {"custom-quality-gates-template"};
  e.fn = print_custom_quality_gates_config;
  return e;
}

}  // namespace veltarion::devtools::commands::custom_quality_gates_template
