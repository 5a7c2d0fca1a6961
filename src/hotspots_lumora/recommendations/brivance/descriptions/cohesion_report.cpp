/*
 * Turns a segment's LCOM4 cohesion value into praise, a suspected problem or a definite problem.
 * The two threshold predicates have external linkage, so other descriptions can ask the same
 * question about a segment. Both problem findings go through one builder and differ just in their
 * title, while the praise is assembled in place. The rule description returns the fixed texts and
 * needs no measured value.
 */
#include "hotspots_lumora/recommendations/brivance/descriptions/cohesion_report.hpp"

#include "hotspots_lumora/recommendations/brivance/descriptions/formatting.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/guards.hpp"
#include "hotspots_lumora/recommendations/brivance/penalty_types.hpp"
#include "hotspots_lumora/recommendations/brivance/function_scores/function_rules.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

namespace {

namespace pt = penalty_types;

constexpr std::string_view kLowCohesionDescription =
    "Cohesion is a measure of how well the elements in a file belong together. Veltarion measures the "
    "cohesion using the LCOM4 metric (Lack of Cohesion Measure). With LCOM4, the functions inside a module "
    "are related if a) they access the same data members, or b) they call each other. High Cohesion is "
    "desirable as it means that all functions are related and likely to represent the same responsibility. "
    "Low Cohesion means that the module contains multiple, unrelated behaviors. Low Cohesion makes the code "
    "harder to understand, requires more tests, and very often turns the module into a coordination magnet "
    "for developers.";

constexpr std::string_view kLowCohesionFix =
    "Look to modularize the code by splitting the file into more cohesive units; functions that belong together "
    "should still be located together. A common refactoring is "
    "[EXTRACT CLASS](https://refactoring.com/catalog/extractClass.html).";

// A missing value counts as not above one, so callers that test this first may dereference the
// cohesion afterwards.
bool cohesion_above_one(const Segment& s) { return s.cohesion && *s.cohesion > 1; }

// Large values are capped in the text: 11 reads "more than 10", while 10 still reads "at least
// 10".
std::string summarize_cohesion_issue(const Segment& s) {
  const std::string n_functions = plain(s.n_functions);
  if (s.cohesion && *s.cohesion > 10)
    return "The module has more than 10 different responsibilities amongst its " + n_functions + " functions.";
  return "The module has at least " + plain(s.cohesion) + " different responsibilities amongst its " + n_functions +
         " functions.";
}

FindingDescription describe_low_cohesion(const Segment& s, std::string_view title) {
  FindingDescription d;
  d.where = std::string(kClassDesign);
  d.description = std::string(kLowCohesionDescription);
  d.short_description = summarize_cohesion_issue(s);
  // The fix opens with the short description, so that field has to be filled before this line
  // dereferences it.
  d.fix = *d.short_description + "\n\n" + std::string(kLowCohesionFix);
  // The penalty type stays kLowCohesion whichever title is shown, so the suspected and the
  // definite finding belong to the same rule.
  return titled(std::move(d), title, pt::kLowCohesion, kIndicationProblem);
}

}  // namespace

// Without a configured limit this is false. The limit is exclusive: with a limit of 4, a cohesion
// of 4 does not match and 5 does.
bool low_cohesion_finding(const Thresholds& ths, const Segment& details) {
  const auto t = ths.number(Th::lcom4_low_cohesion);
  return cohesion_above_one(details) && t && Number(*details.cohesion) > *t;
}

// The limit is inclusive here: with a limit of 3, cohesions of 2 and 3 match, while 1 and 4 do
// not.
bool potentially_low_cohesion(const Thresholds& ths, const Segment& details) {
  const auto t = ths.number(Th::lcom4_suspected_low_cohesion);
  return cohesion_above_one(details) && t && Number(*details.cohesion) <= *t;
}

std::optional<FindingDescription> report_cohesion(const Thresholds& ths, const Segment& details) {
  // Comparing an empty optional with 1 gives false, so a segment without a cohesion value matches
  // none of the three cases. Nor does a cohesion of 1 next to a complex function, because the
  // other two cases need a value above 1.
  return report_matching_condition(
      Case{[&] { return details.cohesion == 1 && !function_scores::complex_function_exists(ths, details); },
           [&] {
             FindingDescription d;
             d.where = std::string(kClassDesign);
             d.description = std::string(kLowCohesionDescription);
             d.fix = "The file has " + plain(details.n_functions) +
                     " functions that seem to be related. That's good -- keep it that way.";
             return titled(std::move(d), pt::kGoodCohesion, std::nullopt, kIndicationGood);
           }},
      Case{[&] { return potentially_low_cohesion(ths, details); },
           [&] { return describe_low_cohesion(details, pt::kPotentiallyLowCohesion); }},
      Case{[&] { return low_cohesion_finding(ths, details); },
           [&] { return describe_low_cohesion(details, pt::kLowCohesion); }});
}

RuleDescription low_cohesion_rule_description(const FindingRecord& /*finding*/) {
  return {std::string(kLowCohesionDescription), std::string(kLowCohesionFix)};
}

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
