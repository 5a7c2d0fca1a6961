/*
 * Splits a finding's penalty points among its details. The current points are shared over all
 * details, and the change in points only over those that moved in the same direction as the
 * finding. Shares come back in the order of the details, which is how they are matched to them
 * again.
 */
#include "hotspots_lumora/recommendations/brivance/penalty_point_details.hpp"

#include <functional>

#include "tidemark/analysis/math.hpp"
#include "veltarion/delta/delta_result.hpp"

namespace hotspots_lumora::recommendations::brivance {

namespace {

enum class ChangeCategory { None, Negative, Positive };

ChangeCategory change_category(std::string_view change_type) {
  namespace dr = veltarion::delta::delta_result;
  if (dr::negative_changes(change_type)) return ChangeCategory::Negative;
  if (dr::positive_changes(change_type)) return ChangeCategory::Positive;
  return ChangeCategory::None;
}

using ValueOf = std::function<std::optional<Number>(const PpShareBasis&)>;

// The share function over the details `shared`: by value when the values add up to
// something, equally otherwise.
std::function<std::optional<double>(const PpShareBasis&)> pp_share_fn(const std::optional<Number>& points,
                                                                     const ValueOf& value_of,
                                                                     const std::vector<const PpShareBasis*>& shared) {
  // Details without a value add nothing to the total.
  Number total = 0;
  for (const auto* d : shared)
    if (const auto v = value_of(*d)) total = total + *v;
  const bool by_value = !total.is_zero();
  // Taken here so that the returned function captures the count and not the vector, which it may
  // outlive.
  const auto n = static_cast<std::int64_t>(shared.size());
  return [=](const PpShareBasis& d) -> std::optional<double> {
    if (!points) return std::nullopt;
    const auto v = by_value ? value_of(d) : std::nullopt;
    // With values 10 and 20 and 2 points, the shares are 0.666 and 1.333, floored to 0.66 and
    // 1.33, so they can add up to slightly less than the points. The count is not zero here,
    // because callers only pass details that are in the shared list.
    const Number share = v ? *v / total * *points : Number(1) / Number(n) * *points;
    return tidemark::analysis::math::floor_with_precision(2, share.to_double());
  };
}

std::optional<Number> as_number(const std::optional<double>& d) {
  if (!d) return std::nullopt;
  return Number(*d);
}

}  // namespace

std::vector<PpShares> pp_shares(std::string_view finding_change_type, const std::optional<Number>& new_pp,
                                const std::optional<Number>& old_pp, const std::vector<PpShareBasis>& details) {
  const ChangeCategory category = change_category(finding_change_type);
  const auto takes_part = [&](const PpShareBasis& d) {
    // A finding with no direction has no details taking part, so none gets a delta share.
    return category != ChangeCategory::None && change_category(d.change_type) == category;
  };
  std::vector<const PpShareBasis*> all;
  std::vector<const PpShareBasis*> changing;
  for (const auto& d : details) {
    all.push_back(&d);
    if (takes_part(d)) changing.push_back(&d);
  }
  const auto new_share = pp_share_fn(new_pp, [](const PpShareBasis& d) { return d.value; }, all);
  // A missing side counts as 0 points, so a new finding's change is its full new points.
  const Number change = new_pp.value_or(Number(0)) - old_pp.value_or(Number(0));
  const auto change_share = pp_share_fn(
      change,
      [](const PpShareBasis& d) -> std::optional<Number> {
        if (!d.value && !d.value_before) return std::nullopt;
        // Improvements give negative differences, but dividing by a negative total cancels the
        // sign. Differences of -4 and -12 with a change of -2 points give -0.5 and -1.5.
        return d.value.value_or(Number(0)) - d.value_before.value_or(Number(0));
      },
      changing);
  std::vector<PpShares> shares;
  shares.reserve(details.size());
  for (const auto& d : details) {
    PpShares s;
    s.new_pp = new_share(d);
    if (takes_part(d)) s.delta_pp = change_share(d);
    shares.push_back(s);
  }
  return shares;
}

DeltaFinding add_pp_details_to(DeltaFinding finding) {
  std::vector<PpShareBasis> basis;
  basis.reserve(finding.change_details.size());
  for (const auto& d : finding.change_details) basis.push_back({d.value, d.value_before, d.change_type});
  const auto shares = pp_shares(finding.change_type, as_number(finding.new_pp), as_number(finding.old_pp), basis);
  for (std::size_t i = 0; i < shares.size(); ++i) {
    // Without a share, the detail keeps the value it came with.
    if (shares[i].new_pp) finding.change_details[i].new_pp = shares[i].new_pp;
    if (shares[i].delta_pp) finding.change_details[i].delta_pp = shares[i].delta_pp;
  }
  return finding;
}

}  // namespace hotspots_lumora::recommendations::brivance
