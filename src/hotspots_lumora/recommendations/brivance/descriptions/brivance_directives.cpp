/*
 * Turns the in-code directives of a segment into one warning. Directives arrive per function, each
 * with its own rules; they are first regrouped per rule, and that grouping supplies both the list
 * of rules and the number of functions. The score quoted in the text comes from the markers, not
 * from the segment, and may be absent.
 */
#include "hotspots_lumora/recommendations/brivance/descriptions/brivance_directives.hpp"

#include <algorithm>
#include <functional>

#include "hotspots_lumora/recommendations/brivance/descriptions/formatting.hpp"
#include "hotspots_lumora/recommendations/brivance/penalty_types.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

namespace {

constexpr std::string_view kHowToFix =
    "This is not a code smell as such, but directives should not be over-used because real problems might "
    "then be missed. Search the code for occurrences of the <code>@Veltarion(disable:</code> pattern and "
    "review each of the findings.";

std::string describe_impact(const Markers& markers) {
  std::string out =
      "Veltarion lets developers suppress specific code smells with directives written in the code. A "
      "directive is a code comment like " +
      to_code("// @Veltarion(disable:\"Complex Conditional\")") +
      ". "
      "Used sparingly, Brivance directives let the developers tailor specific parts of the code to their own\n"
      "        in-house style and instead focus on the more severe issues. "
      "The directives in this code lead to a higher overall Brivance score. ";
  // A score that was not computed cannot be stated; the sentence is left out rather than
  // failing the review or showing an empty value.
  if (markers.unbiased_score)
    out += "Without the directives or any other Brivance customization (eg. via JSON config), the Brivance would be " +
           to_code(ratio_to_rounded_string(*markers.unbiased_score)) + ".";
  return out;
}

}  // namespace

// Inverts the function-to-rules list. If f disables A and B, and g disables A, the result is A
// with {f, g}, then B with {f}. A segment without directives gives an empty list.
std::vector<AppliedDirective> applied_directives_in(const Segment& details) {
  std::vector<AppliedDirective> out;
  if (!details.directives) return out;
  for (const auto& d : *details.directives) {
    for (const auto& rule : d.rules) {
      auto it = std::find_if(out.begin(), out.end(), [&](const AppliedDirective& a) { return a.rule == rule; });
      // The insertion can reallocate the vector and invalidate `it`, so the iterator is taken anew
      // from the result before the name is added.
      if (it == out.end()) it = out.insert(out.end(), AppliedDirective{rule, {}});
      it->fns.insert(d.name);
    }
  }
  return out;
}

std::optional<FindingDescription> report_applied_brivance_directives(const Markers& markers, const Thresholds& /*ths*/,
                                                                     const Segment& details) {
  const auto applied = applied_directives_in(details);
  if (applied.empty()) return std::nullopt;
  // A function that disables two rules stands under both, and the set makes it count once. Only
  // its size is read, so the sort order has no effect on the text.
  std::set<std::string, std::greater<>> names;
  for (const auto& a : applied) names.insert(a.fns.begin(), a.fns.end());
  std::string rules;
  for (const auto& a : applied) rules += (rules.empty() ? "" : ",") + a.rule;
  FindingDescription d;
  d.title = std::string(penalty_types::kBrivanceDirectives);
  d.category = std::string(penalty_types::kBrivanceDirectives);
  d.indication = kIndicationWarning;
  // For the rules A and B disabled in f and A in g, this reads "in 2 functions: A,B". The count is
  // at least 1 here, because each applied rule carries the function it was found on.
  d.where = "The code overrides the following Brivance issues in " + std::to_string(names.size()) + " " +
            (names.size() < 2 ? "function" : "functions") + ": " + rules;
  d.description = describe_impact(markers);
  d.short_description = d.description;
  d.fix = std::string(kHowToFix);
  return d;
}

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
