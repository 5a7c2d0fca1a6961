/*
 * Describes findings about argument lists, either for single functions over the limit or for a
 * high mean across the segment. The report tries these two cases in order and yields at most one
 * description, so the mean is reported only when no single function is in excess. The describing
 * helpers fill in the texts, and the report then adds title, category and indication. The rule
 * descriptions reuse the same advice but work from a finding record or the rule catalogue instead
 * of a segment.
 */
#include "hotspots_lumora/recommendations/brivance/descriptions/function_arguments.hpp"

#include "hotspots_lumora/recommendations/brivance/descriptions/formatting.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/guards.hpp"
#include "hotspots_lumora/recommendations/brivance/function_scores/function_rules.hpp"
#include "hotspots_lumora/recommendations/brivance/penalty_types.hpp"
#include "hotspots_lumora/recommendations/brivance/rule_weights.hpp"
#include "hotspots_lumora/recommendations/brivance/rules.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

namespace {

namespace pt = penalty_types;

constexpr std::string_view kShortDescription =
    "Functions with many arguments indicate either a) low cohesion where the function has too many "
    "responsibilities, or b) a missing abstraction that encapsulates those arguments.";

constexpr std::string_view kExcessFunctionArgumentsRefactoring =
    "Start by investigating the responsibilities of the function. Make sure that it doesn't do too many "
    "things, in which case it should be split into smaller and more cohesive functions. Consider the "
    "refactoring [INTRODUCE PARAMETER OBJECT](https://refactoring.com/catalog/introduceParameterObject.html) "
    "to encapsulate arguments that refer to one logical concept.";

// Used for both the per-function limit and the mean limit, so the sentence itself does not say
// which of the two it quotes; the caller picks the threshold.
std::string describe_threshold(std::string_view language, std::string_view threshold) {
  std::string out = "The threshold for the ";
  out += language;
  out += " language is ";
  out += threshold;
  out += " function arguments.";
  return out;
}

// Without a list of offenders the text falls back to the function with the most arguments, for
// example "parse with 7 arguments". A missing name or count leaves its place in the sentence
// empty.
std::string summarize_total(const FnArgs& a) {
  if (!a.fns_with_many_args.empty())
    return "This file has " + std::to_string(a.fns_with_many_args.size()) +
           " functions that exceed the maximum number of arguments.";
  return a.max_arg_name.value_or("") + " with " + plain(a.max_args) + " arguments";
}

FindingDescription describe_excess_function_arguments(const DescriptionContext& context, const Thresholds& ths,
                                                      const FnArgs& a) {
  FindingDescription d;
  d.where = summarize_total(a);
  d.functions = linked_functions(context, a.fns_with_many_args,
                                 [](const FunctionEntry& f) {
                                   return "Arguments = " + plain(function_scores::argument_count(f));
                                 });
  d.description = std::string(kShortDescription) + "\n\n" +
                  describe_threshold(language_name_of(ths), plain(ths.number(Th::max_fn_args)));
  // Only the names are shortened to the reporting limit here; the linked functions above hold
  // every offender, and so does the count in the location text.
  d.short_description = "Excess arguments in: " + named_offenders_for_max_functions_to_report(fn_names(a.fns_with_many_args)) +
                        " " + std::string(kShortDescription);
  d.fix = std::string(kExcessFunctionArgumentsRefactoring);
  return d;
}

FindingDescription describe_missing_fn_arg_abstraction(const Thresholds& ths, const Segment& s) {
  // The mean is shown with two decimals in code markup, so 4.5 becomes "<code>4.50</code>". A
  // segment without argument data or without a mean shows the unknown marker, without markup.
  const std::string mean = s.fn_args && s.fn_args->mean_args
                               ? to_code(ratio_to_rounded_string(s.fn_args->mean_args->to_double()))
                               : std::string(kUnknown);
  FindingDescription d;
  d.where = "Mean nbr of arguments per function = " + mean + ". ";
  d.description = std::string(kShortDescription) + "\n\n" +
                  describe_threshold(language_name_of(ths), plain(ths.number(Th::mean_fn_args)));
  d.fix = std::string(kExcessFunctionArgumentsRefactoring);
  return d;
}

}  // namespace

std::optional<FindingDescription> report_excess_function_arguments(const DescriptionContext& context,
                                                                   const Thresholds& ths, const Segment& details) {
  // The order matters: a function over the limit is the more specific finding and wins. The second
  // condition also excludes it explicitly, so that case stays correct even if the two are
  // reordered.
  return report_matching_condition(
      Case{[&] { return any_excess_arguments(ths, details); },
           [&] {
             // The dereference relies on any_excess_arguments holding only for segments that carry
             // argument data. The description is built after the condition has held, so it is not
             // reached otherwise.
             return titled(describe_excess_function_arguments(context, ths, *details.fn_args),
                           pt::kExcessFunctionArguments, pt::kExcessFunctionArguments, kIndicationWarning);
           }},
      Case{[&] { return missing_fn_arg_abstraction(ths, details) && !any_excess_arguments(ths, details); },
           [&] {
             // Title and category come from different constants here, unlike the case above, where
             // one constant serves as both. Code that looks up this finding by category must use
             // the second one.
             return titled(describe_missing_fn_arg_abstraction(ths, details), pt::kMissingFunctionArgumentAbstraction,
                           pt::kMissingArgumentsAbstractions, kIndicationWarning);
           }});
}

std::optional<std::string> rule_rationale(std::string_view rule_name) {
  if (const auto r = rationale(rule_name)) return std::string(*r);
  return std::nullopt;
}

// The language is derived from the finding's file name and the threshold is taken as stored in the
// record, so the text reflects the record and not the currently loaded thresholds.
RuleDescription excess_function_arguments_rule_description(const FindingRecord& finding) {
  return {std::string(kShortDescription) + "\n\n" +
              describe_threshold(filename_to_language(finding.file_name.value_or("")),
                                 plain_or_unknown(finding.threshold)),
          std::string(kExcessFunctionArgumentsRefactoring)};
}

// The finding is not consulted, so this text names no language or threshold. If the catalogue has
// no rationale for the rule, the description is empty and only the advice remains.
RuleDescription missing_arguments_abstractions_rule_description(const FindingRecord& /*finding*/) {
  return {rule_rationale(pt::kMissingArgumentsAbstractions).value_or(""),
          std::string(kExcessFunctionArgumentsRefactoring)};
}

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
