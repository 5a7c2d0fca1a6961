#pragma once

// `vx-ide delta`: two raw scores of earlier reviews as one JSON object on standard input
// ({"old-score": ..., "new-score": ...}, either may be missing), the editor delta between them
// printed as compact JSON, or nothing at all when nothing changed.

#include <optional>

#include <nlohmann/json.hpp>

#include "veltarion/cli/command_table.hpp"

namespace veltarion::devtools::commands::ide_delta {

std::optional<nlohmann::ordered_json> ide_delta_cmd(const nlohmann::ordered_json& raw_scores);
void cmd(const cli::ParseResult& result);
cli::DispatchEntry dispatch_table_entry();

}  // namespace veltarion::devtools::commands::ide_delta
