/*
 * Turns function-length measurements into finding texts: one for functions over the length
 * threshold, one for a high median length, and a general rule text built from a finding record
 * alone. The two reports hand a condition and a builder to report_matching_condition, and the
 * builder fills a FindingDescription that goes through titled. Segments come in two shapes, with a
 * list of long-function candidates or with just the longest function, and the helpers branch on
 * that through new_brivance_format. The refactoring advice is the same in all three results.
 */
#include "hotspots_lumora/recommendations/brivance/descriptions/long_functions.hpp"

#include "hotspots_lumora/recommendations/brivance/descriptions/formatting.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/guards.hpp"
#include "hotspots_lumora/recommendations/brivance/penalty_types.hpp"
#include "hotspots_lumora/recommendations/brivance/rules.hpp"
#include "hotspots_lumora/recommendations/brivance/function_scores/function_length_rules.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

namespace {

namespace pt = penalty_types;
namespace fl = function_scores;

constexpr std::string_view kExcessFunctionLengthRefactoring =
    "Merely splitting overly long functions into smaller ones does not necessarily make the code easier to "
    "read. Instead, look inside the function for natural chunks that express one specific task or concern. "
    "Often, such concerns are indicated by a code comment followed by an if-statement. Then, use the "
    "[EXTRACT FUNCTION](https://refactoring.com/catalog/extractFunction.html) refactoring to encapsulate "
    "that concern.";

// The trailing space is part of the contract: description() appends the severity sentence straight
// after it. The threshold arrives as text, so a caller can pass a formatted number or a
// placeholder for an unknown one.
std::string short_summary(std::string_view language, std::string_view threshold) {
  std::string out = "The recommended maximum function length for the ";
  out += language;
  out += " language is ";
  out += threshold;
  out += " lines of code. ";
  return out;
}

std::string description(std::string_view language, std::string_view threshold) {
  return "Overly long functions make the code harder to read. " + short_summary(language, threshold) +
         std::string(kMethodSmellsHierarchyDescription);
}

// Current code properties list the candidates; older ones know only the longest function.
bool new_brivance_format(const Segment& s) { return !s.excess_long_functions.empty(); }

// With a candidate list, one entry left by the threshold filter is enough. Without a list the
// question goes to god_function_loc_exists, and an undecided answer counts as no finding.
bool long_function_to_present(const Thresholds& ths, const Segment& s) {
  if (new_brivance_format(s)) return !fl::long_functions_in(ths, s.excess_long_functions).empty();
  return fl::god_function_loc_exists(ths, s).value_or(false);
}

// The count is that of the filtered functions, not of the candidates: six candidates of which four
// pass the filter read "You have 4 functions".
std::string summarize_in_where(const std::vector<LongFunction>& long_ones, const Segment& s) {
  if (new_brivance_format(s))
    return "You have " + std::to_string(long_ones.size()) + " functions that exceed the threshold.";
  // An older segment has no list to count, so the text rests on the single longest function. A
  // missing name leaves the parentheses empty.
  return "The longest function (" + s.longest_fn_loc_name.value_or("") + ") has " + plain(s.longest_fn_loc) +
         " lines of code. ";
}

std::vector<std::string> names_of(const std::vector<LongFunction>& fns) {
  std::vector<std::string> names;
  names.reserve(fns.size());
  for (const auto& f : fns) names.push_back(f.name);
  return names;
}

std::string describe_reason(const Segment& s) {
  return "The median length of the functions in this module is " + plain(s.median_fn_loc) +
         ", which indicates a lack of low-level modularity.";
}

}  // namespace

std::optional<FindingDescription> find_long_function(const DescriptionContext& context, const Thresholds& ths,
                                                     const Segment& details) {
  return report_matching_condition(Case{[&] { return long_function_to_present(ths, details); }, [&] {
    // The builder filters again because the condition hands on just a yes or no. For an older
    // segment the input list is empty, so the finding rests on the text in `where` rather than on
    // linked functions.
    const auto long_ones = fl::long_functions_in(ths, details.excess_long_functions);
    const std::string language = language_name_of(ths);
    const std::string threshold = plain(ths.number(Th::god_function_loc));
    FindingDescription d;
    d.where = summarize_in_where(long_ones, details);
    d.functions = linked_functions(context, long_ones,
                                   [](const LongFunction& f) { return "LoC = " + plain(f.loc) + " lines"; });
    d.description = description(language, threshold);
    d.short_description = "Excess function lenght: " + named_offenders_for_max_functions_to_report(names_of(long_ones)) +
                          " " + short_summary(language, threshold);
    d.fix = std::string(kExcessFunctionLengthRefactoring);
    return titled(std::move(d), pt::kLargeMethod, pt::kLargeMethod, kIndicationWarning);
  }});
}

std::optional<FindingDescription> report_large_functions_in_general(const Thresholds& ths, const Segment& details) {
  return report_matching_condition(Case{[&] { return large_functions_in_general(ths, details); }, [&] {
    FindingDescription d;
    d.description = describe_reason(details);
    // The median describes the module as a whole, so `where` and `functions` stay absent and one
    // sentence serves as both the long and the short text.
    d.short_description = d.description;
    d.fix = std::string(kExcessFunctionLengthRefactoring);
    return titled(std::move(d), pt::kLargeMethod, pt::kOverallFunctionSize, kIndicationWarning);
  }});
}

RuleDescription large_method_rule_description(const FindingRecord& finding) {
  // No Thresholds object is at hand here: the language is derived from the file name, with an
  // empty name standing in for a missing one, and the threshold is the one stored in the record.
  return {description(filename_to_language(finding.file_name.value_or("")), plain_or_unknown(finding.threshold)),
          std::string(kExcessFunctionLengthRefactoring)};
}

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
