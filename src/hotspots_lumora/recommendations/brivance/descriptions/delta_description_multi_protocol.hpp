#pragma once

// The general description and advice of a rule, for findings that arrive without the code
// properties of their segment (a delta review's findings, for example).

#include <optional>

#include <nlohmann/json.hpp>

#include "hotspots_lumora/recommendations/brivance/descriptions/shared_vocabulary.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

// Dispatches on the finding's title; nothing for a title without a row.
std::optional<RuleDescription> describe(const FindingRecord& finding);

// A finding as a JSON object with "title" and, as rows need them, "file-name", "threshold" and
// "value" (a number or a text; any other kind is left out). Throws nlohmann::json::exception
// when "title" is missing or not a text.
FindingRecord finding_record_from_json(const nlohmann::ordered_json& finding);

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
