/*
 * Reports branch conditions that combine many logical operations. The input groups the
 * conditionals by function; the report flattens them into one entry per expression, sorts these by
 * branch count and turns them into links. The location summary is built from the grouped data
 * instead, so it counts functions and not expressions. The rule description reuses the same two
 * fixed texts without looking at a segment.
 */
#include "hotspots_lumora/recommendations/brivance/descriptions/complex_conditional.hpp"

#include <algorithm>

#include "hotspots_lumora/recommendations/brivance/descriptions/formatting.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/guards.hpp"
#include "hotspots_lumora/recommendations/brivance/penalty_types.hpp"
#include "hotspots_lumora/recommendations/brivance/function_scores/function_rules.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

namespace {

constexpr std::string_view kGeneralDescription =
    "A complex conditional is an expression inside a branch (e.g. an <code>if</code> statement) which "
    "consists of multiple, logical operations. Example: <code>if (x.started() && y.running())</code>. "
    "Complex conditionals make the code even harder to read, and contribute to the Complex Method code "
    "smell. Encapsulate them.";

constexpr std::string_view kRefactoring =
    "Apply the [DECOMPOSE CONDITIONAL](https://refactoring.com/catalog/decomposeConditional.html) refactoring so "
    "that the complex conditional is encapsulated in a separate function with a good name that captures the "
    "business rule. Optionally, for simple expressions, introduce a new variable which holds the result of the "
    "complex conditional.";

// One complex conditional expression, named after its function and start line.
struct Linkable {
  // Each expression needs its own line range, because several of them can come from the same
  // function.
  std::optional<std::string> name;
  std::optional<std::int64_t> start_line;
  std::optional<std::int64_t> end_line;
  std::int64_t branches = 0;
};

std::vector<Linkable> internal_format_to_linkable(const std::vector<ComplexConditionalFunction>& ccs) {
  std::vector<Linkable> out;
  for (const auto& f : ccs)
    for (const auto& d : f.details) out.push_back({f.name + ":" + plain(d.start_line), d.start_line, d.end_line, d.branches});
  // Most branches first. The sort is stable, so expressions with equal counts keep the order of
  // the input and the report does not change between runs on the same data.
  std::stable_sort(out.begin(), out.end(), [](const Linkable& a, const Linkable& b) { return a.branches > b.branches; });
  return out;
}

// Takes the grouped records: one function holding three complex conditionals still gives "One
// method".
std::string summarize_in_where(const std::vector<ComplexConditionalFunction>& ccs) {
  if (ccs.size() == 1) return "One method has complex conditionals.";
  return std::to_string(ccs.size()) + " methods have complex conditionals.";
}

}  // namespace

std::optional<FindingDescription> report_complex_conditionals(const DescriptionContext& context,
                                                              const Thresholds& ths, const Segment& details) {
  return report_matching_condition(
      Case{[&] { return function_scores::complex_conditional_exists(ths, details); }, [&] {
             FindingDescription d;
             d.where = summarize_in_where(details.complex_conditionals);
             // The flattened list goes in here, so the number of links can exceed the number of
             // methods named in the summary above.
             d.functions = linked_functions(context, internal_format_to_linkable(details.complex_conditionals),
                                            [](const Linkable& c) {
                                              return plain(c.branches) + " complex " +
                                                     (c.branches == 1 ? "conditional expression"
                                                                      : "conditional expressions");
                                            });
             d.description = std::string(kGeneralDescription);
             // The full general text serves as the short description too, since nothing in it
             // depends on the segment.
             d.short_description = std::string(kGeneralDescription);
             d.fix = std::string(kRefactoring);
             return titled(std::move(d), penalty_types::kComplexConditional, penalty_types::kComplexConditional,
                           kIndicationWarning);
           }});
}

// The finding is ignored: neither text mentions a language or a threshold.
RuleDescription complex_conditional_rule_description(const FindingRecord& /*finding*/) {
  return {std::string(kGeneralDescription), std::string(kRefactoring)};
}

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
