#include "hotspots_lumora/recommendations/brivance/penalty_point_details.hpp"

#include <cmath>
#include <functional>

#include "tidemark/analysis/math.hpp"

namespace hotspots_lumora::recommendations::brivance {

namespace {

enum class ChangeCategory { None, Negative, Positive };

ChangeCategory change_category(std::string_view change_type) {
  if (change_type == kDegraded || change_type == kIntroduced) return ChangeCategory::Negative;
  if (change_type == kImproved || change_type == kFixed) return ChangeCategory::Positive;
  return ChangeCategory::None;
}

using ValueOf = std::function<std::optional<Number>(const ChangeDetail&)>;

// The share function over the details `shared`: by value when the values add up to
// something, equally otherwise.
std::function<std::optional<double>(const ChangeDetail&)> pp_share_fn(const std::optional<Number>& points,
                                                                     const ValueOf& value_of,
                                                                     const std::vector<const ChangeDetail*>& shared) {
  Number total = 0;
  for (const auto* d : shared)
    if (const auto v = value_of(*d)) total = total + *v;
  const bool by_value = !total.is_zero();
  const auto n = static_cast<std::int64_t>(shared.size());
  return [=](const ChangeDetail& d) -> std::optional<double> {
    if (!points) return std::nullopt;
    const auto v = by_value ? value_of(d) : std::nullopt;
    const Number share = v ? *v / total * *points : Number(1) / Number(n) * *points;
    return tidemark::analysis::math::floor_with_precision(2, share.to_double());
  };
}

std::optional<Number> as_number(const std::optional<double>& d) {
  if (!d) return std::nullopt;
  return Number(*d);
}

}  // namespace

DeltaFinding add_pp_details_to(DeltaFinding finding) {
  const ChangeCategory category = change_category(finding.change_type);
  std::vector<const ChangeDetail*> all;
  std::vector<const ChangeDetail*> changing;
  for (const auto& d : finding.change_details) {
    all.push_back(&d);
    if (category != ChangeCategory::None && change_category(d.change_type) == category) changing.push_back(&d);
  }
  const auto new_share = pp_share_fn(as_number(finding.new_pp), [](const ChangeDetail& d) { return d.value; }, all);
  const Number change = as_number(finding.new_pp).value_or(Number(0)) - as_number(finding.old_pp).value_or(Number(0));
  const auto change_share = pp_share_fn(
      change,
      [](const ChangeDetail& d) -> std::optional<Number> {
        if (!d.value && !d.value_before) return std::nullopt;
        return d.value.value_or(Number(0)) - d.value_before.value_or(Number(0));
      },
      changing);
  std::vector<ChangeDetail> details;
  details.reserve(finding.change_details.size());
  for (const auto& d : finding.change_details) {
    ChangeDetail out = d;
    if (const auto share = new_share(d)) out.new_pp = share;
    const bool takes_part = category != ChangeCategory::None && change_category(d.change_type) == category;
    if (takes_part)
      if (const auto share = change_share(d)) out.delta_pp = share;
    details.push_back(std::move(out));
  }
  finding.change_details = std::move(details);
  return finding;
}

}  // namespace hotspots_lumora::recommendations::brivance
