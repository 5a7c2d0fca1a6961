#pragma once

// The editor's records as schemas (`Review`, `Delta` and their parts; records are open, so
// fields beyond those named pass), and the check every result bound for the editor passes.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "veltarion/schemas/facility.hpp"

namespace veltarion::devtools::ide {

inline constexpr std::string_view kReviewSchemaNs = "veltarion.devtools.ide.review-schema";
inline constexpr std::string_view kDeltaSchemaNs = "veltarion.devtools.ide.delta-schema";
inline constexpr std::string_view kReviewSchema = "veltarion.devtools.ide.review-schema/Review";
// One function's group of smells in a review.
inline constexpr std::string_view kReviewFunctionSchema = "veltarion.devtools.ide.review-schema/Function";
inline constexpr std::string_view kDeltaSchema = "veltarion.devtools.ide.delta-schema/Delta";

inline constexpr const char* kErrorConvertingData = "Error converting data";

void register_specs(schemas::Registry& registry);

// The value itself when it satisfies the schema; otherwise the user-facing error "Error
// converting data" whose data explains every failing part (its path, value and condition).
const nlohmann::ordered_json& validate_or_explain(std::string_view schema, const nlohmann::ordered_json& value);

// ---- JSON Schema documents of the editor records, for the authors of editor extensions.

nlohmann::ordered_json review_json_schema();
nlohmann::ordered_json delta_json_schema();

// Writes each (file name, document) pair below `basepath` (folders created as needed),
// pretty-printed, replacing what was there, and prints "Generated <path>" for each. A file that
// cannot be written raises; the files written before it stay.
void gen_json_schemas(const std::string& basepath,
                      const std::vector<std::pair<std::string, nlohmann::ordered_json>>& schemas);
// "review.json" and "delta.json" in the target folder.
void generate_review_json(const std::string& target);
void generate_delta_json(const std::string& target);

}  // namespace veltarion::devtools::ide
