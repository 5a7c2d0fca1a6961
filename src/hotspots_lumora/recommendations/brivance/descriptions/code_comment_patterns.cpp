/*
 * Turns the match counts of the configured comment patterns into one warning per pattern, in the
 * order the segment lists them. No threshold is involved: a single match is enough.
 */
#include "hotspots_lumora/recommendations/brivance/descriptions/code_comment_patterns.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

std::optional<std::vector<FindingDescription>> report_code_comment_patterns(const Thresholds& /*ths*/,
                                                                           const Segment& details) {
  if (!details.code_comment_match) return std::nullopt;
  std::vector<FindingDescription> out;
  for (const auto& m : *details.code_comment_match) {
    // A pattern that was looked for but not found has an entry too, and must not yield a finding
    // that claims 0 occurrences.
    if (m.n_matches <= 0) continue;
    FindingDescription d;
    // The name is optional, so title and description each have their own fallback wording for a
    // pattern without one.
    d.title = "Custom Rule: " + m.pattern_name.value_or("Code Comments (unconfigured pattern name):");
    d.where = std::string(kCodeCommentsInFile);
    d.description = "You have " + std::to_string(m.n_matches) + " occurrences of the pattern " +
                    m.pattern_name.value_or("[unconfigured pattern name]") + " in the source code file.";
    d.fix = "User specific: this is a custom warning specified in your project configuration.";
    d.indication = kIndicationWarning;
    out.push_back(std::move(d));
  }
  if (out.empty()) return std::nullopt;
  return out;
}

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
