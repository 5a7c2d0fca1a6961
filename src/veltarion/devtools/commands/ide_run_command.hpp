#pragma once

// `run-command <request>`: one editor request per process, its parameters as one JSON object on
// standard input (field names kept exactly as written), its result as one compact JSON text.
// An unknown request name is not an error: a line says so and the result is null.

#include <iosfwd>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "veltarion/cli/command_table.hpp"

namespace veltarion::devtools::commands::ide_run_command {

using Json = nlohmann::ordered_json;

// The result of one request: an object, an array or nothing. `out` receives the line of an
// unknown request name.
std::optional<Json> handle_request(const std::optional<std::string>& name, const std::optional<Json>& request,
                                   std::ostream& out);

void cmd(const cli::ParseResult& result);
cli::DispatchEntry dispatch_table_entry();

}  // namespace veltarion::devtools::commands::ide_run_command
