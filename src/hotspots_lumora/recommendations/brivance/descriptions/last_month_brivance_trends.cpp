/*
 * Compares a segment with its state a month ago and turns the differences into at most two
 * descriptions, one for degradations and one for improvements. The entry point first checks that
 * the inputs and a measured earlier segment exist and that the scores allow a comparison. It then
 * runs the review, whose findings are sorted by direction into lines of text. A direction without
 * lines produces no description, and no descriptions at all means no result.
 */
#include "hotspots_lumora/recommendations/brivance/descriptions/last_month_brivance_trends.hpp"

#include "hotspots_lumora/recommendations/brivance/penalty_types.hpp"
#include "veltarion/delta/delta_result.hpp"
#include "veltarion/util/strings.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

namespace {

// The change-type classes of the delta result model.
constexpr bool (*positive)(std::string_view) = &veltarion::delta::delta_result::positive_changes;
constexpr bool (*negative)(std::string_view) = &veltarion::delta::delta_result::negative_changes;

// One line per finding of the wanted direction: its rule, its change and the details of that
// direction.
std::vector<std::string> lines_of(const std::vector<DeltaFinding>& findings, bool (*direction)(std::string_view)) {
  std::vector<std::string> lines;
  for (const auto& f : findings) {
    // Findings of another direction are left out entirely. A kept finding shows only the details
    // of the wanted direction, so a degraded one does not list its improved parts. With details
    // "a" and "b" the line reads category, change type in parentheses, then ": a; b"; without
    // details it ends after the parentheses.
    if (!direction(f.change_type)) continue;
    std::string line = f.category + " (" + f.change_type + ")";
    std::vector<std::string> details;
    for (const auto& d : f.change_details)
      if (direction(d.change_type) && !d.description.empty()) details.push_back(d.description);
    if (!details.empty()) line += ": " + veltarion::util::join(details, "; ");
    lines.push_back(std::move(line));
  }
  return lines;
}

std::optional<FindingDescription> trend(const std::vector<std::string>& lines, std::string_view title,
                                        std::string_view where, int indication) {
  if (lines.empty()) return std::nullopt;
  FindingDescription d;
  d.title = std::string(title);
  d.where = std::string(where);
  d.indication = indication;
  d.description = veltarion::util::join(lines, "\n");
  return d;
}

// An absent score is not zero, so it does not prevent a trend by itself.
bool is_integer_zero(const std::optional<Number>& score) { return score && score->identical(Number(0)); }

// A segment that was never measured (as the test code of an older single-segment record).
const Segment* measured(const CodeProperties* properties, SegmentId id) {
  if (!properties) return nullptr;
  const Segment& s = properties->segment(id);
  // The missing code size marks a segment as unmeasured, and a null pointer then stands for
  // "nothing to compare with", just as when there are no properties.
  return s.active_code_size ? &s : nullptr;
}

}  // namespace

std::vector<std::string> findings_to_degraded(const std::vector<DeltaFinding>& findings) {
  return lines_of(findings, negative);
}

std::vector<std::string> findings_to_improved(const std::vector<DeltaFinding>& findings) {
  return lines_of(findings, positive);
}

// A score of zero now or a month ago rules out a trend, and so do empty markers or a missing
// earlier segment. The current segment has no influence on the answer.
bool can_calculate_trends(const Markers& markers, const Segment* last_month, const Segment* /*current*/) {
  const std::optional<Number> last_month_score =
      markers.last_month_details ? markers.last_month_details->score : std::nullopt;
  return !markers.empty() && !is_integer_zero(markers.score) && last_month && !is_integer_zero(last_month_score);
}

// Degradations come before improvements, and both appear when the month brought changes in both
// directions.
std::vector<FindingDescription> delta_to_recommendations(const BrivanceReview& review) {
  std::vector<FindingDescription> out;
  if (auto d = trend(findings_to_degraded(review.findings), penalty_types::kBrivanceDegradations,
                     "The code has degraded over the past month.", kIndicationProblem))
    out.push_back(std::move(*d));
  if (auto d = trend(findings_to_improved(review.findings), penalty_types::kBrivanceImprovements,
                     "The code has improved over the past month.", kIndicationGood))
    out.push_back(std::move(*d));
  return out;
}

std::optional<std::vector<FindingDescription>> report_trends(const Markers& markers, SegmentId segment,
                                                             const TrendOptions& options) {
  if (!options.ths || !options.code_properties) return std::nullopt;
  // Having an earlier segment also proves that the earlier properties exist, and a trend cannot be
  // calculated without one, so the review below is only reached with both months present.
  const Segment* last_month = measured(options.last_month_properties, segment);
  if (!can_calculate_trends(markers, last_month, &options.code_properties->segment(segment))) return std::nullopt;
  auto out = delta_to_recommendations(
      review_segment(segment, *options.ths, options.last_month_properties, *options.code_properties));
  // An empty list is turned into no value, so a caller that gets a list can count on at least one
  // entry.
  if (out.empty()) return std::nullopt;
  return out;
}

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
