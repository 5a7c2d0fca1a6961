/*
 * Builds the texts about long functions that contain embedded template code, in two forms. The
 * report path works from a segment: its guard decides whether there is a finding, then the long
 * functions are narrowed to those with embedded code, and the same selection feeds the count, the
 * links and the summary. The rule path works from a stored finding and takes the language and
 * threshold from that record. Both share the same lead sentence, threshold sentence and
 * refactoring advice.
 */
#include "hotspots_lumora/recommendations/brivance/descriptions/embedded_content.hpp"

#include "hotspots_lumora/recommendations/brivance/descriptions/formatting.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/guards.hpp"
#include "hotspots_lumora/recommendations/brivance/penalty_types.hpp"
#include "hotspots_lumora/recommendations/brivance/function_scores/function_length_rules.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

namespace {

namespace fl = function_scores;

constexpr std::string_view kExcessFunctionLengthRefactoring =
    "Merely splitting large templates into smaller ones does not necessarily make the code easier to read. "
    "Instead, look carefully inside the templates for natural chunks that express one specific task or "
    "concern.\n\n"
    "[Read More](https://refactoring.com/catalog/extractFunction.html)";

constexpr std::string_view kLead = "Large embedded template blocks make the code harder to read. ";

// The result ends in a space, as kLead does, so callers can join the pieces without adding
// separators.
std::string short_summary(std::string_view language, std::string_view threshold) {
  std::string out = "The recommended maximum length for embedded blocks in the ";
  out += language;
  out += " language is ";
  out += threshold;
  out += " lines of code. ";
  return out;
}

}  // namespace

std::optional<FindingDescription> report_large_emdedded_code_block(const DescriptionContext& context,
                                                                   const Thresholds& ths, const Segment& details) {
  return report_matching_condition(Case{[&] { return fl::large_emdedded_block(ths, details); }, [&] {
    std::vector<LongFunction> with_embedded;
    std::vector<std::string> names;
    // A function can be long without holding a template, so the list is filtered first. With three
    // long functions of which two have embedded code, the text counts and links two. Both vectors
    // are filled in the same pass and so stay in the same order.
    for (const auto& f : details.excess_long_functions)
      if (fl::has_embedded_code(f.embedded_code)) {
        with_embedded.push_back(f);
        names.push_back(f.name);
      }
    const std::string summary = short_summary(language_name_of(ths), plain(ths.number(Th::large_emdedded_code_block_warning_loc)));
    FindingDescription d;
    d.where = "You have " + std::to_string(with_embedded.size()) + " functions that exceed the threshold.";
    d.functions = linked_functions(context, with_embedded, [](const LongFunction& f) {
      return "Template code = " + plain(fl::embedded_loc_for(f.embedded_code)) + " lines";
    });
    d.description = std::string(kLead) + summary;
    d.short_description =
        "Large embedded template blocks: " + named_offenders_for_max_functions_to_report(names) + " " + summary;
    d.fix = std::string(kExcessFunctionLengthRefactoring);
    // The finding counts under its rule like every penalised rule's, so that the review lists it
    // beside the points it costs and a weight of 0 removes it.
    return titled(std::move(d), penalty_types::kLargeEmdeddedCodeBlock, penalty_types::kLargeEmdeddedCodeBlock,
                  kIndicationWarning);
  }});
}

// Names are wrapped in code markup here, so the joining helper that adds no markup has to be used;
// the other one would wrap them twice. The fallback name for an empty list is returned bare,
// without markup or a line count.
std::string embedded_named_offenders(const Segment& details) {
  if (details.excess_long_functions.empty()) return details.longest_fn_loc_name.value_or("");
  std::vector<std::string> texts;
  for (const auto& f : details.excess_long_functions) texts.push_back(to_code(f.name) + " (" + plain(f.loc) + " lines)");
  return named_offenders_for_max_functions_to_report(texts);
}

RuleDescription large_embedded_code_block_rule_description(const FindingRecord& finding) {
  return {std::string(kLead) + short_summary(filename_to_language(finding.file_name.value_or("")),
                                             plain_or_unknown(finding.threshold)),
          std::string(kExcessFunctionLengthRefactoring)};
}

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
