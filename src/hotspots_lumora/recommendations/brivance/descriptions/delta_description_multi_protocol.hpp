#pragma once

// The general description and advice of a rule, for findings that arrive without the code
// properties of their segment (a delta review's findings, for example).

#include <optional>

#include "hotspots_lumora/recommendations/brivance/descriptions/shared_vocabulary.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

// Dispatches on the finding's title; nothing for a title without a row.
std::optional<RuleDescription> describe(const FindingRecord& finding);

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
