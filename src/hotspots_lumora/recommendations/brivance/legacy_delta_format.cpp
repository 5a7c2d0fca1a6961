/*
 * Turns delta findings into flat text lines, split by whether the finding's change type counts as
 * positive or negative. Each kept finding is first narrowed to the details that changed in the
 * same direction, then written as category, details and direction. A finding whose type is neither
 * appears on neither side.
 */
#include "hotspots_lumora/recommendations/brivance/legacy_delta_format.hpp"

#include "hotspots_lumora/recommendations/brivance/descriptions/formatting.hpp"
#include "veltarion/delta/delta_result.hpp"

namespace hotspots_lumora::recommendations::brivance::legacy_delta_format {
namespace {

// The change-type classes of the delta result model.
constexpr bool (*positive)(std::string_view) = &veltarion::delta::delta_result::positive_changes;
constexpr bool (*negative)(std::string_view) = &veltarion::delta::delta_result::negative_changes;

// An unknown change type gives nothing, and the line then ends without a direction.
std::optional<std::string> change_type_words(const std::string& t) {
  if (t == "introduced") return "new issue";
  if (t == "degraded") return "getting worse";
  if (t == "improved") return "getting better";
  if (t == "fixed") return "no longer an issue";
  return std::nullopt;
}

std::string change_details_to_str(const std::vector<ChangeDetail>& details) {
  std::vector<std::string> sentences;
  sentences.reserve(details.size());
  for (const auto& d : details) sentences.push_back(d.description);
  return descriptions::named_offenders_for_max_functions_to_report(sentences);
}

// Takes the finding by value, so the caller's list keeps its details.
template <class Keep>
LegacyFinding narrowed(LegacyFinding f, Keep keep) {
  std::erase_if(f.change_details, [&](const ChangeDetail& d) { return !keep(d.change_type); });
  return f;
}

}  // namespace

LegacyFinding from_delta_finding(const DeltaFinding& finding) {
  return {finding.category, finding.change_type, std::nullopt, finding.change_details};
}

// For example, category "Complex Method", description "parse" and type "degraded" give "Complex
// Method : parse - getting worse". With neither description nor details, the middle part and its
// colon are left out.
std::string finding_to_str(const LegacyFinding& f) {
  std::string line = f.category;
  if (f.description) {
    line += " : " + *f.description;
  } else if (!f.change_details.empty()) {
    line += " : " + change_details_to_str(f.change_details);
  }
  if (auto words = change_type_words(f.change_type)) line += " - " + *words;
  return line;
}

std::vector<std::string> findings_to_improved(const std::vector<LegacyFinding>& findings) {
  std::vector<std::string> lines;
  // Copied on purpose, since a fixed finding is stripped below while the input is const.
  for (auto f : findings) {
    if (!positive(f.change_type)) continue;
    if (f.change_type == "fixed") {
      // A fixed issue is over: which functions once had it no longer matters.
      f.description.reset();
      f.change_details.clear();
    }
    lines.push_back(finding_to_str(narrowed(std::move(f), positive)));
  }
  return lines;
}

std::vector<std::string> findings_to_degraded(const std::vector<LegacyFinding>& findings) {
  std::vector<std::string> lines;
  for (const auto& f : findings) {
    if (negative(f.change_type)) lines.push_back(finding_to_str(narrowed(f, negative)));
  }
  return lines;
}

nlohmann::ordered_json to_legacy_review_format(const std::vector<LegacyFinding>& findings,
                                               const std::vector<std::string>& disabled_rules) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  out["degraded"] = findings_to_degraded(findings);
  const auto improved = findings_to_improved(findings);
  // An empty improved side is written as null, whereas an empty degraded side stays an empty
  // array.
  out["improved"] = improved.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(improved);
  if (!disabled_rules.empty()) out["disabled-rules"] = disabled_rules;
  return out;
}

}  // namespace hotspots_lumora::recommendations::brivance::legacy_delta_format
