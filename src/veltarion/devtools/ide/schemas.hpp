#pragma once

// The editor's records as schemas (`Review`, `Delta` and their parts; records are open, so
// fields beyond those named pass), and the check every result bound for the editor passes.

#include <string_view>

#include <nlohmann/json.hpp>

#include "veltarion/schemas/facility.hpp"

namespace veltarion::devtools::ide {

inline constexpr std::string_view kReviewSchemaNs = "veltarion.devtools.ide.review-schema";
inline constexpr std::string_view kDeltaSchemaNs = "veltarion.devtools.ide.delta-schema";
inline constexpr std::string_view kReviewSchema = "veltarion.devtools.ide.review-schema/Review";
inline constexpr std::string_view kDeltaSchema = "veltarion.devtools.ide.delta-schema/Delta";

inline constexpr const char* kErrorConvertingData = "Error converting data";

void register_specs(schemas::Registry& registry);

// The value itself when it satisfies the schema; otherwise the user-facing error "Error
// converting data" whose data explains every failing part (its path, value and condition).
const nlohmann::ordered_json& validate_or_explain(std::string_view schema, const nlohmann::ordered_json& value);

}  // namespace veltarion::devtools::ide
