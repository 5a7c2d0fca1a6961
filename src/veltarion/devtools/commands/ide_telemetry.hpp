#pragma once

// `telemetry`: an editor extension sends one usage event through us, or asks for the device
// identity used for analytics and anonymous refactoring requests.

#include <optional>

#include <nlohmann/json.hpp>

#include "veltarion/cli/command_table.hpp"

namespace veltarion::devtools::commands::ide_telemetry {

// The event of the `event` option, else of standard input; absent for the JSON text null or an
// empty input. Malformed JSON is the user-facing "JSON parsing error: <parser message>".
std::optional<nlohmann::ordered_json> parse_input(const nlohmann::ordered_json& opts);

void cmd(const cli::ParseResult& result);
cli::DispatchEntry dispatch_table_entry();

}  // namespace veltarion::devtools::commands::ide_telemetry
