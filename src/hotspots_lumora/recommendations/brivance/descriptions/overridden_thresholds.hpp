#pragma once

// The "Customized Brivance Thresholds" warning: the repository's rules override thresholds
// and that changes the file's score.

#include <optional>

#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/shared_vocabulary.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

// True when thresholds are overridden and both scores are known and differ.
bool overridden_thresholds(const Thresholds& ths, const Markers& markers);

std::optional<FindingDescription> report_overridden_thresholds(const Markers& markers, const Thresholds& ths,
                                                               const Segment& details);

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
