#pragma once

// Shares a delta finding's penalty points out over its change details, so that each detail
// carries the part of the penalty it accounts for.

#include <optional>
#include <string_view>
#include <vector>

#include "hotspots_lumora/recommendations/brivance/brivance_review.hpp"

namespace hotspots_lumora::recommendations::brivance {

// What the shares of one change detail depend on.
struct PpShareBasis {
  std::optional<Number> value;
  std::optional<Number> value_before;
  std::string_view change_type;
};

struct PpShares {
  std::optional<double> new_pp;
  std::optional<double> delta_pp;
};

// Per detail: `new_pp`, the share of the finding's new points by value (nothing without new
// points), and, for the details that moved the same way as the finding, `delta_pp`, the share
// of the change of points by change of value. Equal shares where the values add up to zero or
// a detail has none; every share rounded down to two decimals.
std::vector<PpShares> pp_shares(std::string_view finding_change_type, const std::optional<Number>& new_pp,
                                const std::optional<Number>& old_pp, const std::vector<PpShareBasis>& details);

DeltaFinding add_pp_details_to(DeltaFinding finding);

}  // namespace hotspots_lumora::recommendations::brivance
