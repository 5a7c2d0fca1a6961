/*
 * Builds the finding for functions with deeply nested control structures, the matching general
 * rule text, and a one-line list of offenders with their depths. The report takes its condition
 * from nested_logic and reads the segment's Nested record, which either names each function or, in
 * older results, knows just the name of the worst one. That difference decides both the summary
 * text and whether functions are linked. The advice changes when the same segment also has a Bumpy
 * Road finding.
 */
#include "hotspots_lumora/recommendations/brivance/descriptions/nested_logic.hpp"

#include "hotspots_lumora/recommendations/brivance/descriptions/formatting.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/guards.hpp"
#include "hotspots_lumora/recommendations/brivance/penalty_types.hpp"
#include "hotspots_lumora/recommendations/brivance/rules.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

namespace {

constexpr std::string_view kExplanation =
    "Deep nested logic means that you have control structures like if-statements or loops inside other control "
    "structures. Deep nested logic increases the cognitive load on the programmer reading the code. The human "
    "working memory has a maximum capacity of 3-4 items; beyond that threshold, we struggle with keeping things "
    "in our head. Consequently, deep nested logic has a strong correlation to defects and accounts for roughly "
    "20% of all programming mistakes.";

constexpr std::string_view kMeasuring =
    "Veltarion measures the maximum nesting depth inside each function. The deeper the nesting, the lower the "
    "Brivance. ";

// Ends with a space because the general refactoring text is appended directly to it.
constexpr std::string_view kBumpyRoadPrefix =
    "Start by addressing the Bumpy Road issues reported separately. "
    "Once the Bumpy Road has been straightened out, the remaining nested "
    "logic can be refactored. ";

constexpr std::string_view kDeeplyNestedLogicRefactoringDescription =
    "Occasionally, it is possible to get rid of the nested logic by "
    "[Replacing Conditionals with Guard Clauses](https://refactoring.com/catalog/replaceNestedConditionalWithGuardClauses.html).\n\n"
    "Another viable strategy is to identify smaller building blocks inside the nested chunks of logic and "
    "extract those responsibilities into smaller, cohesive, and well-named functions. The "
    "[EXTRACT FUNCTION](https://refactoring.com/catalog/extractFunction.html) refactoring explains the steps.";

// The explanation forms its own paragraph; the measuring text already ends with a space, so the
// threshold sentence continues that second paragraph.
std::string nested_logic_description(std::string_view language, std::string_view threshold) {
  std::string out = std::string(kExplanation) + "\n\n" + std::string(kMeasuring) + "The threshold for the ";
  out += language;
  out += " language is ";
  out += threshold;
  out += " levels of nesting.";
  return out;
}

// Gives the text for `where`. With named functions the count is enough, as the functions
// themselves are linked separately.
std::optional<std::string> summarize_total(const Nested& nested) {
  const std::size_t n = nested.nested_complexity_of_interest.size();
  if (nested.contains_named_nested_functions)
    return "The file contains " + std::to_string(n) + " functions with deeply nested conditional logic.";
  // Older results kept only the name of the worst offender.
  if (n >= 2)
    return nested.max_nested_complexity_depth_name.value_or("") + " and " + std::to_string(n) + " other functions.";
  // With fewer than two entries the worst offender's name is the whole summary, and the result is
  // empty when even that name is unknown.
  return nested.max_nested_complexity_depth_name;
}

}  // namespace

std::optional<FindingDescription> report_nested_logic(const DescriptionContext& context, const Thresholds& ths,
                                                      const Segment& details) {
  return report_matching_condition(Case{[&] { return nested_logic(ths, details); }, [&] {
    // The dereference relies on the condition above: nested_logic must hold only for segments that
    // carry a Nested record. Keep that true when changing the rule.
    const Nested& nested = *details.nested;
    FindingDescription d;
    d.where = summarize_total(nested);
    // Without names there is nothing to link, yet the field is set to an empty list rather than
    // left absent, which is a different state for whoever reads the optional.
    d.functions = nested.contains_named_nested_functions
                      ? linked_functions(context, nested.nested_complexity_of_interest,
                                         [](const NestedFunction& f) {
                                           return "Nesting depth = " + plain(f.nested_complexity) + " conditionals";
                                         })
                      : std::vector<LinkedFunction>{};
    d.description = nested_logic_description(language_name_of(ths), plain(ths.number(Th::nested_complexity_of_interest)));
    // Copies the optional as it is, so both texts are absent together when no name is known.
    d.short_description = d.where;
    // Bumpy Road is to be tackled first, as nesting may remain after it is fixed; the prefix
    // therefore goes in front of the general advice and not behind it.
    d.fix = (bumpy_road(ths, details) ? std::string(kBumpyRoadPrefix) : std::string()) +
            std::string(kDeeplyNestedLogicRefactoringDescription);
    return titled(std::move(d), penalty_types::kDeepNestedComplexity, penalty_types::kDeepNestedComplexity,
                  kIndicationProblem);
  }});
}

// The caller decides how a name is written, for instance as code markup. With a format that
// returns names unchanged, f at depth 4 and g at depth 5 give "f (depth = 4), g (depth = 5)". An
// empty list gives an empty string, and a function without a name is passed on as an empty name.
std::string offender_with_depth(const std::function<std::string(std::string_view)>& format,
                                const std::vector<NestedFunction>& functions) {
  std::string out;
  for (const auto& f : functions) {
    // Testing the output works as a first-entry check because each entry adds at least its depth
    // text, even when the formatted name is empty.
    if (!out.empty()) out += ", ";
    out += format(f.name.value_or("")) + " (depth = " + plain(f.nested_complexity) + ")";
  }
  return out;
}

// There is no segment to ask about Bumpy Road here, so the advice goes without the prefix that
// report_nested_logic may add.
RuleDescription nested_logic_rule_description(const FindingRecord& finding) {
  return {nested_logic_description(filename_to_language(finding.file_name.value_or("")), plain_or_unknown(finding.value)),
          std::string(kDeeplyNestedLogicRefactoringDescription)};
}

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
