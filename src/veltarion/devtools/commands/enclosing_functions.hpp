#pragma once

// `vx-ide enclosing-functions [<file>] --line-no N[,M...]`: the functions of a file that
// enclose the given lines, fewest lines first, as compact JSON by default, as JSON or EDN with
// the keyword output formats, or as a listing for people.

#include <vector>

#include <nlohmann/json.hpp>

#include "veltarion/cli/command_table.hpp"
#include "veltarion/devtools/score.hpp"

namespace veltarion::devtools::commands::enclosing_functions {

cli::OptionSpec option_table();
score::EnclosingOptions enclosing_options_from(const nlohmann::ordered_json& opts);
nlohmann::ordered_json to_json(const score::EnclosingFunction& fn);
// "start-line:start-column -> end-line:end-column"
std::string format_coordinates(const score::EnclosingFunction& fn);
void enclosing_functions_cmd(const cli::ParseResult& result);
void print_help();
// The editor tool's row: no option table, every value converted by the parser itself.
cli::DispatchEntry dispatch_table_entry_ide();
// The full tool's row: the option table refuses unknown options and converts each value.
cli::DispatchEntry dispatch_table_entry();

}  // namespace veltarion::devtools::commands::enclosing_functions
