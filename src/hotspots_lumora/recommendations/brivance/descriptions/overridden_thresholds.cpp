/*
 * Warns that custom thresholds have changed a file's score, stating the score under the default
 * rules, the score under the file's own rules and the thresholds that were overridden. The
 * predicate guards the report, which reads both optional scores without checking them again.
 */
#include "hotspots_lumora/recommendations/brivance/descriptions/overridden_thresholds.hpp"

#include "hotspots_lumora/recommendations/brivance/descriptions/formatting.hpp"
#include "hotspots_lumora/recommendations/brivance/penalty_types.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

namespace {

constexpr std::string_view kShortDescription =
    "The Brivance score is impacted by custom thresholds in your configuration.";

}  // namespace

// The scores are compared unrounded, and equal scores give no warning however many thresholds are
// overridden.
bool overridden_thresholds(const Thresholds& ths, const Markers& markers) {
  // Without both scores the impact cannot be stated, and whether the score changed at all is
  // unknown: no warning then, rather than a failed review.
  return ths.default_rules_overriden && !ths.overridden_thresholds.empty() && markers.high_resolution_score &&
         markers.unbiased_score && *markers.high_resolution_score != *markers.unbiased_score;
}

std::optional<FindingDescription> report_overridden_thresholds(const Markers& markers, const Thresholds& ths,
                                                               const Segment& /*details*/) {
  // Must stay ahead of the text building: it guarantees that both scores dereferenced below are
  // present.
  if (!overridden_thresholds(ths, markers)) return std::nullopt;
  FindingDescription d;
  // The fields are set directly here instead of through titled, and `category` and `fix` stay
  // absent.
  d.title = std::string(penalty_types::kCustomBrivanceThresholds);
  d.indication = kIndicationWarning;
  d.where = std::string(kClassDesign);
  // The unbiased score comes first as the starting point, then the file's own score, so the
  // sentence reads from default to customized.
  d.description = std::string(kShortDescription) + " This changes the Brivance from " +
                  ratio_to_rounded_string(*markers.unbiased_score) + " (default) to " +
                  ratio_to_rounded_string(*markers.high_resolution_score) +
                  " (your score). The following thresholds are changed: " +
                  all_offenders_as_code_markup(ths.overridden_thresholds);
  d.short_description = std::string(kShortDescription);
  return d;
}

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
