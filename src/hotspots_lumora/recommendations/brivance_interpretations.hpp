#pragma once

// A scored file becomes its interpretations: the observations of 28 producers (finding
// descriptions and described interpretations) asked in a fixed order, first for the
// application code and then for the test code, without those of switched-off rules and of
// file-level rules that belong to the other segment, each finding with its share of the
// penalty points. The presentations give the editor, a plain report and review comments the
// form each needs.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/brivance/described_interpretations.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/shared_vocabulary.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"
#include "veltarion/extensions/virtual_code_reviewer_extension.hpp"

namespace hotspots_lumora::recommendations::brivance_interpretations {

using brivance::FileRules;
using brivance::Thresholds;
using brivance::descriptions::DescriptionContext;
using brivance::descriptions::FindingDescription;
using brivance::descriptions::UrlFormatter;

inline constexpr int kIndicationGood = brivance::descriptions::kIndicationGood;
inline constexpr int kIndicationWarning = brivance::descriptions::kIndicationWarning;
inline constexpr int kIndicationProblem = brivance::descriptions::kIndicationProblem;

inline constexpr std::string_view kTestCodeTitleSuffix = " (Test Code)";

// One observation about a file; `brivance_impact` is the penalty points of its category in
// the segment, floored to two decimals.
struct Interpretation : FindingDescription {
  std::optional<double> brivance_impact;
  friend bool operator==(const Interpretation&, const Interpretation&) = default;
};

// Kebab-case keys; absent fields are left out.
nlohmann::ordered_json to_json(const Interpretation& interpretation);

// What the interpretations read of a scored file.
struct ScoredFile {
  std::string name;  // repository name, "/" and the path inside the repository
  brivance::descriptions::Markers markers;  // its scores; `score` 0 for a file without one
  CodeProperties details;
  std::optional<CodeProperties> last_month_details;
  std::optional<brivance::described_interpretations::ComplexityDelta> delta;  // the month's change
  std::optional<bool> calculated;  // false: no measures could be calculated
};

// The thresholds by segment of a file, with the repository's custom rules and their
// overrides applied.
using RulesLookup = std::function<FileRules(std::string_view file_name)>;
// The commit of a file in a stored analysis.
using AnalysisCommitFn = std::function<std::optional<std::string>(std::string_view scoped_file_name)>;

struct AnalysisContext {
  RulesLookup rules_for;             // the default thresholds when unset
  AnalysisCommitFn analysis_commit;  // unset for a live review
};

// The thresholds of every file when no rules lookup is given.
FileRules default_file_rules(std::string_view file_name);

struct SegmentArgs {
  const ScoredFile* markers = nullptr;
  const FileRules* ths = nullptr;
  const CodeProperties* code_properties = nullptr;
  const CodeProperties* last_month_properties = nullptr;
};

using Producer = std::function<std::optional<FindingDescription>(const Thresholds& ths, const Segment& segment)>;

// The 28 producers in the order they are asked.
std::vector<Producer> possible_interpretations_for(const DescriptionContext& context, const SegmentArgs& args);

// True for an interpretation of a rule the user switched off (weight 0).
std::function<bool(const FindingDescription&)> make_custom_brivance_aware_filter(const Thresholds& ths);

Interpretation add_brivance_impact(const std::map<std::string, double, std::less<>>& points_by_category,
                                   FindingDescription interpretation);
Interpretation with_title_indicating_test_code(Interpretation interpretation);
std::optional<std::string> analysis_commit_from(const AnalysisContext& context, std::string_view scoped_file_name);
int penalty_type_to_indication(std::optional<std::string_view> rule_name);

std::vector<Interpretation> interpret_code_properties_segment(SegmentId segment, const AnalysisContext& context,
                                                              const UrlFormatter& url_formatter,
                                                              const SegmentArgs& args);
// Application code first, then test code with " (Test Code)" titles.
std::vector<Interpretation> new_interpretation_with_descriptions(const AnalysisContext& context,
                                                                 const UrlFormatter& url_formatter,
                                                                 const ScoredFile& markers);

// ---- presentations ----

// Links nothing.
UrlFormatter dummy_url_formatter();

// For the editor: without `short_description`.
std::vector<Interpretation> code_review_to_ui_presentation(const AnalysisContext& context,
                                                           const UrlFormatter& url_formatter, const ScoredFile& markers);
// For a plain report: no links, without `short_description` and `brivance_impact`.
std::vector<Interpretation> interpret_for_a_human(const AnalysisContext& context, const ScoredFile& markers);
// For review comments: no links; `short_description` falls back to `description`.
std::vector<Interpretation> interpret_for_a_code_review_comment(const AnalysisContext& context,
                                                                const ScoredFile& markers);

using Extensions = std::vector<std::shared_ptr<const veltarion::extensions::VirtualCodeReviewerExtension>>;

// The file's interpretations (or, for a file without measures, a fallback) followed by every
// extension's recommendations, in the extensions' order.
std::vector<nlohmann::ordered_json> code_review_ui_recommendations_for(const AnalysisContext& context,
                                                                       const UrlFormatter& url_formatter,
                                                                       const ScoredFile& markers,
                                                                       const Extensions& extensions,
                                                                       std::string_view hotspot);
std::vector<nlohmann::ordered_json> recommendations_for(const AnalysisContext& context, const ScoredFile& markers,
                                                        const Extensions& extensions, std::string_view hotspot);
// "No functions or methods" for a supported file type, else "Unsupported Content/Programming Language".
std::vector<Interpretation> report_missing_biomarkers(const ScoredFile& markers);

}  // namespace hotspots_lumora::recommendations::brivance_interpretations
