/*
 * Builds the finding for functions with several chunks of nested logic, from either of two shapes
 * of input. When the bumps are listed by severity, the finding counts and links those functions;
 * otherwise a sentence is composed from the per-size counters and the worst bump, and no functions
 * are linked. The nesting depth in the explanation comes from the thresholds for a finding, and
 * from the recorded finding for the rule description.
 */
#include "hotspots_lumora/recommendations/brivance/descriptions/bumpy_roads.hpp"

#include "hotspots_lumora/recommendations/brivance/descriptions/formatting.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/guards.hpp"
#include "hotspots_lumora/recommendations/brivance/penalty_types.hpp"
#include "hotspots_lumora/recommendations/brivance/rules.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

namespace {

constexpr std::string_view kBumpyRoadReviewTitle = "Bumpy Road";

constexpr std::string_view kShortDescription =
    "A Bumpy Road is a function that contains multiple chunks of nested conditional logic inside the same "
    "function. The deeper the nesting and the more bumps, the lower the Brivance.";

constexpr std::string_view kExplanation =
    "A bumpy code road represents a lack of encapsulation which becomes an obstacle to comprehension. In "
    "imperative languages there is also an increased risk for feature entanglement, which leads to complex "
    "state management. Veltarion considers the following rules for the Brivance impact: 1) The deeper the "
    "nested conditional logic of each bump, the higher the tax on our working memory. 2) The more bumps "
    "inside a function, the more expensive it is to refactor, as each bump represents a missing abstraction. "
    "3) The larger each bump, that is, the more lines of code it spans, the harder it is to build up a "
    "mental model of the function. The nesting depth for what is considered a bump is ";

// Fixed advice without any measured value, used unchanged by both the finding and the rule
// description.
constexpr std::string_view kBumpyRoadRefactoring =
    "Bumpy Road implementations indicate a lack of encapsulation. Check out the detailed description of the "
    "[Bumpy Road Ahead Brivance issue](https://veltarion.com/docs/guides/brivance/bumpy-road-ahead).\n\n"
    "A Bumpy Road often suggests that the function does too many things at once. The first refactoring step "
    "is to identify the different possible responsibilities of the function. Consider extracting those "
    "responsibilities into smaller, cohesive and well-named functions. The "
    "[EXTRACT FUNCTION](https://refactoring.com/catalog/extractFunction.html) refactoring is the primary "
    "response.";

// The explanation breaks off just before the depth, so the pieces must be joined in this order: a
// depth of 2 ends the text with "is 2 levels of conditionals." The depth comes in as text so that
// a caller can also pass a placeholder when it has no number.
std::string bumpy_road_description(std::string_view nesting_depth) {
  std::string out = std::string(kShortDescription) + "\n\n" + std::string(kExplanation);
  out += nesting_depth;
  out += " levels of conditionals.";
  return out;
}

// Treats an empty list like an absent one, so null means that the older summary has to be used.
// The pointer refers into `bumps` and is valid only as long as that object lives and its list is
// unchanged.
const std::vector<BumpEntry>* severity_list(const Bumps& bumps) {
  if (bumps.bumps_by_severity && !bumps.bumps_by_severity->empty()) return &*bumps.bumps_by_severity;
  return nullptr;
}

std::string legacy_where_from(const Bumps& bumps) {
  // Each counter is optional and a missing one adds 0, so partly filled properties still give a
  // total.
  const std::int64_t total = bumps.fns_with_small_bumps.value_or(0) + bumps.fns_with_large_bumps.value_or(0) +
                             bumps.fns_with_severe_bumps.value_or(0);
  // Without a worst bump an empty entry stands in, and a missing name becomes empty text, so no
  // optional is dereferenced here.
  const BumpEntry worst = bumps.worst_bump.value_or(BumpEntry{});
  std::string out = "The most severe bump is " + worst.name.value_or("") + " with " + plain(worst.bumps) +
                    " logical blocks. ";
  if (total > 2)
    out += "In addition, there are " + std::to_string(total - 1) + " more functions with bumpy road implementations. ";
  return out;
}

FindingDescription describe_bumpy_road(const DescriptionContext& context, const Thresholds& ths,
                                       const Bumps& bumps) {
  // Chosen once, so that the count in `where` and the linked functions rest on the same list and
  // cannot contradict each other.
  const auto* by_severity = severity_list(bumps);
  FindingDescription d;
  d.where = by_severity ? "This file has " + std::to_string(by_severity->size()) + " bumpy roads."
                        : legacy_where_from(bumps);
  // Each linked function carries its own number of bumps as the detail text, for example "bumps =
  // 3". The older shape names no list of functions, so the result is then empty.
  d.functions = by_severity ? linked_functions(context, *by_severity,
                                               [](const BumpEntry& f) { return "bumps = " + plain(f.bumps); })
                            : std::vector<LinkedFunction>{};
  d.description = bumpy_road_description(plain(ths.number(Th::min_bump_nesting_level_of_interest)));
  d.short_description = std::string(kShortDescription) + " Detected Bumpy Roads: " +
                        named_offenders_for_max_functions_to_report(
                            bumps.bumps_by_severity ? fn_names(*bumps.bumps_by_severity) : std::vector<std::string>{}) +
                        ". ";
  d.fix = std::string(kBumpyRoadRefactoring);
  return d;
}

}  // namespace

std::optional<FindingDescription> report_bumpy_roads(const DescriptionContext& context, const Thresholds& ths,
                                                     const Segment& details) {
  return report_matching_condition(Case{[&] { return bumpy_road(ths, details); }, [&] {
    // The dereference relies on the case's condition: bumpy_road must hold only for a segment
    // whose bumps are present. The title is the local constant, while the category is the shared
    // penalty type.
    return titled(describe_bumpy_road(context, ths, *details.bumps), kBumpyRoadReviewTitle, penalty_types::kBumpyRoad,
                  kIndicationProblem);
  }});
}

// No thresholds are passed in here, so the depth is taken from the threshold stored with the
// finding, and plain_or_unknown covers a finding that has none.
RuleDescription bumpy_road_rule_description(const FindingRecord& finding) {
  return {bumpy_road_description(plain_or_unknown(finding.threshold)), std::string(kBumpyRoadRefactoring)};
}

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
