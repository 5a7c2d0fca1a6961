#pragma once

// The JSON form of a delta review's findings, with kebab-case keys in the order readers of a
// delta expect them. Optional fields are left out, never written as null.

#include <nlohmann/json.hpp>

#include "hotspots_lumora/recommendations/brivance/brivance_review.hpp"

namespace hotspots_lumora::recommendations::brivance {

// function, start-line, end-line, start-line-before, end-line-before.
nlohmann::ordered_json to_json(const Location& location);
// change-type, description, value, value-before, locations (left out when empty), then the
// point shares new-pp and delta-pp when they were added.
nlohmann::ordered_json to_json(const ChangeDetail& detail);
// category, change-type, old-pp, new-pp, change-details (left out when empty), threshold.
nlohmann::ordered_json to_json(const DeltaFinding& finding);

}  // namespace hotspots_lumora::recommendations::brivance
