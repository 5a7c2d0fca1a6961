#pragma once

// `telemetry`: an editor extension sends one usage event through us, or asks for the device
// identity used for analytics and anonymous refactoring requests.

#include <optional>

#include <nlohmann/json.hpp>

#include "veltarion/cli/command_table.hpp"

namespace veltarion::devtools::commands::ide_telemetry {

inline constexpr long kSendTimeoutMs = 2500;

// The event of the `event` option, else of standard input; absent for the JSON text null or an
// empty input. Malformed JSON is the user-facing "JSON parsing error: <parser message>".
std::optional<nlohmann::ordered_json> parse_input(const nlohmann::ordered_json& opts);

// Checks, completes, signs and posts one editor event to the portal's editor analytics route;
// absent (nothing sent) for no event or with tracking disabled, else {"status": <http status>}.
std::optional<nlohmann::ordered_json> send_event(const std::optional<nlohmann::ordered_json>& event);

void cmd(const cli::ParseResult& result);
cli::DispatchEntry dispatch_table_entry();

}  // namespace veltarion::devtools::commands::ide_telemetry
