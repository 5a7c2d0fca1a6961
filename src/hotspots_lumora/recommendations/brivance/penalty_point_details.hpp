#pragma once

// Shares a delta finding's penalty points out over its change details, so that each detail
// carries the part of the penalty it accounts for.

#include "hotspots_lumora/recommendations/brivance/brivance_review.hpp"

namespace hotspots_lumora::recommendations::brivance {

// Adds `new_pp` (share of the finding's new points, by value) and, to the details that moved
// the same way as the finding, `delta_pp` (share of the change, by change of value). Shares
// are rounded down to two decimals.
DeltaFinding add_pp_details_to(DeltaFinding finding);

}  // namespace hotspots_lumora::recommendations::brivance
